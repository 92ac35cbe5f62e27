// The module's global allocation operators. Every allocation of the module
// takes memory from the host through the broker of the current call, framed
// by guards and registered, so that overruns, foreign releases and leaks are
// reported. There is no other heap: outside a host call nothing can be had.
#include <cstdint>
#include <cstring>
#include <new>

#include "BlockRegistry.h"
#include "ModuleState.h"
#include "Platform.h"

namespace {

constexpr uint8_t guardByte = 0x41;
constexpr uint32_t guardLength = 4;
// The caller's area must suit every object the module makes. With 32-bit
// pointers no type needs more than 4 bytes, so the front guard alone places
// it; with 64-bit pointers the front is widened with guard bytes to the 16
// bytes the ordinary allocator aligns to.
constexpr uint32_t frontLength = sizeof(void*) == 4 ? guardLength : 16;
constexpr int16_t noBrokerResult = -50;
constexpr int16_t noMemoryResult = -108;

bool guardIntact(const uint8_t* guard)
{
    for (uint32_t i = 0; i < guardLength; ++i)
        if (guard[i] != guardByte)
            return false;
    return true;
}

void* allocateGuarded(std::size_t size)
{
    SuiteBroker* broker = moduleState::suiteBroker;
    if (broker == nullptr)
        throw noBrokerResult;
    // The broker takes 32-bit lengths; a request it cannot express is one it
    // cannot satisfy.
    if (size > UINT32_MAX - frontLength - guardLength)
        throw noMemoryResult;
    uint32_t blockLength = static_cast<uint32_t>(size) + frontLength + guardLength;
    void* block = nullptr;
    if (broker->allocateBlock(blockLength, &block) != 0)
        throw noMemoryResult;
    // An operator that may throw must never answer null: the caller would
    // construct its object there.
    if (block == nullptr)
        throw noMemoryResult;
    std::memset(block, guardByte, blockLength);
    void* area = static_cast<uint8_t*>(block) + frontLength;
    blockRegistry.add(area, blockLength);
    return area;
}

void releaseGuarded(void* area)
{
    if (area == nullptr)
        return;
    const uint8_t* bytes = static_cast<const uint8_t*>(area);
    uint32_t blockLength = blockRegistry.lengthOf(area);
    if (!guardIntact(bytes - guardLength))
        OutputDebugStringA("MW:BAD SIGNATURE AT BEGINNING!\n");
    if (blockLength == 0)
        OutputDebugStringA("MW:NO SIZE!\n");
    else if (!guardIntact(bytes - frontLength + blockLength - guardLength))
        OutputDebugStringA("MW:BAD SIGNATURE AT END!\n");
    blockRegistry.remove(area);
    if (SuiteBroker* broker = moduleState::suiteBroker)
        broker->freeBlock(static_cast<uint8_t*>(area) - frontLength);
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
