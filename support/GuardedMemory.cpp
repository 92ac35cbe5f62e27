// The module's global allocation operators. Every allocation of the module
// takes memory from the host through the broker of the current call, framed
// by guards and registered, so that overruns, foreign releases and leaks are
// reported. There is no other heap: outside a host call nothing can be had.
// Only a registered block goes back to the host, and it stays registered
// until the host has taken it back, so a block is never returned twice and
// never lost without the unload's report.
#include <cstdint>
#include <cstring>
#include <new>

#include "BlockRegistry.h"
#include "HostProtocol.h"
#include "HostCall.h"
#include "Platform.h"
#include "WorkerThreads.h"

namespace {

constexpr uint8_t guardByte = 0x41;
constexpr uint32_t guardLength = 4;
// The caller's area must suit every object the module makes. On 32-bit
// Linux no type needs more than 4 bytes, so the front guard alone places it.
// The 32-bit Windows ABI aligns doubles to 8 bytes, and the compiler's
// vector loops rely on that, so there the front is widened with guard bytes
// to 8; with 64-bit pointers to the 16 bytes the ordinary allocator aligns to.
constexpr uint32_t frontLength =
    sizeof(void*) == 8 ? 16 : alignof(double) > guardLength ? alignof(double) : guardLength;

bool guardIntact(const uint8_t* guard)
{
    for (uint32_t i = 0; i < guardLength; ++i)
        if (guard[i] != guardByte)
            return false;
    return true;
}

void* allocateGuarded(std::size_t size)
{
    WorkerThreads::checkHostThread();
    SuiteBroker* broker = moduleState::suiteBroker;
    if (broker == nullptr)
        throw resultGeneralFailure;
    // The broker takes 32-bit lengths; a request it cannot express is one it
    // cannot satisfy.
    if (size > UINT32_MAX - frontLength - guardLength)
        throw resultNoMemory;
    // An untracked block could never be told from a foreign address, so it
    // could never be handed back: the registry's room comes first.
    if (!blockRegistry.reserve(broker))
        throw resultNoMemory;
    uint32_t blockLength = static_cast<uint32_t>(size) + frontLength + guardLength;
    void* block = nullptr;
    if (broker->allocateBlock(blockLength, &block) != 0)
        throw resultNoMemory;
    // An operator that may throw must never answer null: the caller would
    // construct its object there.
    if (block == nullptr)
        throw resultNoMemory;
    void* area = static_cast<uint8_t*>(block) + frontLength;
    // An address that is registered already is a live block of the module:
    // the host has handed it out twice, and it is not this block's to free.
    if (!blockRegistry.add(area, blockLength))
        throw resultNoMemory;
    std::memset(block, guardByte, blockLength);
    return area;
}

void releaseGuarded(void* area)
{
    if (area == nullptr)
        return;
    WorkerThreads::checkHostThread();
    uint32_t blockLength = blockRegistry.lengthOf(area);
    if (blockLength == 0) {
        // Not the module's, or returned already: its bytes may be gone, so
        // neither its guards nor the host are touched.
        OutputDebugStringA("MW:NO SIZE!\n");
        OutputDebugStringA(blockRegistry.count() == 0 ? "MW:EMPTY!\n" : "MW:NOT FOUND!\n");
        return;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(area);
    if (!guardIntact(bytes - guardLength))
        OutputDebugStringA("MW:BAD SIGNATURE AT BEGINNING!\n");
    if (!guardIntact(bytes - frontLength + blockLength - guardLength))
        OutputDebugStringA("MW:BAD SIGNATURE AT END!\n");
    // Outside a host call, or refused by the host, the block stays live and
    // so stays registered for the unload to report.
    SuiteBroker* broker = moduleState::suiteBroker;
    if (broker == nullptr || broker->freeBlock(static_cast<uint8_t*>(area) - frontLength) != 0) {
        OutputDebugStringA("MW:NOT FREED!\n");
        return;
    }
    blockRegistry.remove(broker, area);
}

}  // namespace

void* operator new(std::size_t size)
{
    return allocateGuarded(size);
}

void* operator new[](std::size_t size)
{
    return allocateGuarded(size);
}

void operator delete(void* area) noexcept
{
    releaseGuarded(area);
}

void operator delete[](void* area) noexcept
{
    releaseGuarded(area);
}

void operator delete(void* area, std::size_t) noexcept
{
    releaseGuarded(area);
}

void operator delete[](void* area, std::size_t) noexcept
{
    releaseGuarded(area);
}
