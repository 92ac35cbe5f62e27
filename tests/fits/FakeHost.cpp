/*
 * Turns a host's plain function pointers into a recording test double. The constructor fills the
 * tables and publishes the parameter block and broker; the module then calls back into static
 * functions, which have no object argument and so find their host through `active`. Each request,
 * row, progress step and caption lands in a vector the test reads afterwards, while flags such as
 * `refuseBuffers` steer the answers. An object must therefore be alive whenever one of these
 * callbacks runs.
 */
#include "FakeHost.h"

#include <cstdlib>
#include <cstring>

#include "HostCall.h"
#include "HostProtocol.h"

FakeHost* FakeHost::active = nullptr;

namespace {

constexpr BrokerError suiteMissing = 0x21416371;  // '!Acq'
// Fresh host memory reads as this, so bytes the module never writes show.
constexpr uint8_t freshByte = 0x41;

// The suites are module-wide: the module may keep a table across tests, so
// the tables live as long as the test program.
ProgressSuite1 progressTable;
ZStringSuite1 zstringTable;

}  // namespace

FakeHost::FakeHost()
{
    active = this;
    progressTable.setTaskText = &setTaskText;
    zstringTable.makeFromText = &makeString;

    broker_.acquireSuite = &acquireSuite;
    broker_.releaseSuite = &releaseSuite;
    moduleState::suiteBroker = &broker_;

    bufferProcs.version = 2;
    bufferProcs.numBufferProcs = 5;
    bufferProcs.allocateProc = &allocate;
    bufferProcs.lockProc = &lock;
    bufferProcs.unlockProc = &unlock;
    bufferProcs.freeProc = &release;
    bufferProcs.reservedProc = &reserved;

    params.bufferProcs = &bufferProcs;
    params.progressProc = &reportProgress;
    params.advanceState = &advanceState;
    params.suiteBroker = &broker_;
    // With -1 a plane with undefined samples gives two output planes; NullTest sets 0 and then
    // gets one.
    params.transparencyIndex = -1;
    setHostParams(&params);
}

FakeHost::~FakeHost()
{
    // Buffers still held at this point are freed here, so a test that stops halfway does not leak
    // them.
    for (auto& [id, memory] : buffers_)
        std::free(memory);
    moduleState::suiteBroker = nullptr;
    active = nullptr;
}

int16_t FakeHost::allocate(int32_t size, int32_t* bufferId)
{
    // Recorded before the refusal, so a refused request still shows in `requestedSizes`.
    active->requestedSizes.push_back(size);
    if (active->refuseBuffers)
        return resultNoMemory;
    void* memory = std::malloc(static_cast<size_t>(size));
    if (memory == nullptr)
        return resultNoMemory;
    std::memset(memory, freshByte, static_cast<size_t>(size));
    *bufferId = active->nextBufferId_++;
    active->buffers_[*bufferId] = memory;
    return 0;
}

void* FakeHost::lock(int32_t bufferId, uint8_t)
{
    // An id that was never handed out, or was already released, makes at() throw
    // std::out_of_range.
    return active->lockFails ? nullptr : active->buffers_.at(bufferId);
}

void FakeHost::unlock(int32_t) {}

void FakeHost::release(int32_t bufferId)
{
    std::free(active->buffers_.at(bufferId));
    active->buffers_.erase(bufferId);
}

void FakeHost::reserved() {}

// Copies one row out of the block at the time of the call, as the module may reuse its row memory.
// The sample count comes from the strides: 12 row bytes at 2 column bytes give 6 samples.
int16_t FakeHost::advanceState()
{
    FakeHost& host = *active;
    const FormatParams& p = host.params;
    Delivery delivery{p.rectTop, p.rectBottom, p.rectLeft, p.rectRight, p.loPlane, p.hiPlane, p.transparencyIndex, {}};
    const int32_t count = p.rowBytes / p.colBytes;
    for (int32_t x = 0; x < count; ++x) {
        if (p.colBytes == 2) {
            uint16_t sample = 0;
            // memcpy reads the sample without requiring the row to be aligned for 16 bits.
            std::memcpy(&sample, static_cast<const uint8_t*>(p.data) + 2 * x, sizeof sample);
            delivery.samples.push_back(sample);
        } else {
            delivery.samples.push_back(static_cast<const uint8_t*>(p.data)[x]);
        }
    }
    // The index is taken before the push, so the first call uses `advanceAnswers[0]`.
    const size_t call = host.deliveries.size();
    host.deliveries.push_back(delivery);
    return call < host.advanceAnswers.size() ? host.advanceAnswers[call] : 0;
}

void FakeHost::reportProgress(int32_t done, int32_t total)
{
    active->progress.emplace_back(done, total);
}

BrokerError FakeHost::acquireSuite(const char* name, int32_t version, const void** table)
{
    const std::string wanted(name);
    if (wanted == progressSuiteName && version == progressSuiteVersion)
        *table = &progressTable;
    else if (wanted == zstringSuiteName && version == zstringSuiteVersion)
        *table = &zstringTable;
    else
        return suiteMissing;
    return 0;
}

BrokerError FakeHost::releaseSuite(const char*, int32_t)
{
    return 0;
}

BrokerError FakeHost::makeString(const char* text, uint32_t length, ZString* string)
{
    // The handle is the address of the deque's element. Adding at the end of a deque leaves
    // earlier elements in place, so older handles stay valid.
    active->strings_.emplace_back(text, length);
    *string = reinterpret_cast<ZString>(&active->strings_.back());
    return 0;
}

// Undoes the cast in makeString, so `text` must be a handle made there.
void FakeHost::setTaskText(ZString text)
{
    active->captions.push_back(*reinterpret_cast<const std::string*>(text));
}
