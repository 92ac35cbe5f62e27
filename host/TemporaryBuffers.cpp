/*
 * Serves temporary buffers to a module through a table of C callbacks. These carry no context, so
 * they reach the host through activeBuffers, which the constructor sets and the destructor clears;
 * hence one instance at a time. An allocation yields a numeric id by which the buffer is later
 * locked, unlocked and freed, and an unknown id is noted in protocolErrors. The fault settings
 * make the host withhold a routine or refuse large buffers.
 */
#include "TemporaryBuffers.h"

#include <new>
#include <stdexcept>

#include "HostProtocol.h"

namespace {

TemporaryBuffers* activeBuffers = nullptr;

extern "C" {

int16_t buffersAllocate(int32_t size, int32_t* bufferId)
{
    return activeBuffers->allocate(size, bufferId);
}

void* buffersLock(int32_t bufferId, uint8_t)
{
    return activeBuffers->lock(bufferId);
}

void buffersUnlock(int32_t bufferId)
{
    activeBuffers->unlock(bufferId);
}

void buffersFree(int32_t bufferId)
{
    activeBuffers->release(bufferId);
}

void buffersReserved()
{
    activeBuffers->protocolErrors.push_back("the reserved buffer routine was called");
}

}  // extern "C"

}  // namespace

TemporaryBuffers::TemporaryBuffers()
{
    if (activeBuffers != nullptr)
        throw std::logic_error("only one host at a time");
    activeBuffers = this;
}

TemporaryBuffers::~TemporaryBuffers()
{
    activeBuffers = nullptr;
}

BufferProcs* TemporaryBuffers::procs()
{
    // Rebuilt at each request, so changed fault settings take effect, though the table's address
    // stays the same.
    procs_ = {faults.version, faults.routineCount, buffersAllocate, buffersLock,
              buffersUnlock,  buffersFree,         buffersReserved};
    // The number is the routine's place in the table; a value outside 0 to 4 removes none.
    switch (faults.missingRoutine) {
    case 0: procs_.allocateProc = nullptr; break;
    case 1: procs_.lockProc = nullptr; break;
    case 2: procs_.unlockProc = nullptr; break;
    case 3: procs_.freeProc = nullptr; break;
    case 4: procs_.reservedProc = nullptr; break;
    default: break;
    }
    return &procs_;
}

int16_t TemporaryBuffers::allocate(int32_t size, int32_t* bufferId)
{
    // Noted before any check, so refused requests are listed too.
    requests.push_back(size);
    if (bufferId == nullptr || size < 0) {
        protocolErrors.push_back("buffer allocation with a bad size or no id");
        return resultNoMemory;
    }
    // A negative limit means no limit, while 0 still admits empty buffers.
    if (faults.largestBuffer >= 0 && size > faults.largestBuffer)
        return resultNoMemory;
    Buffer buffer;
    // An empty buffer gets one byte, so locking it gives a usable address. With nothrow, a lack of
    // memory becomes a result code instead of an exception passing through the module.
    buffer.bytes.reset(new (std::nothrow) uint8_t[size == 0 ? 1 : size]);
    if (!buffer.bytes)
        return resultNoMemory;
    buffer.size = size;
    // Ids count up and are not handed out again on release, so later use of a freed buffer is
    // reported as unknown.
    int32_t id = nextId_++;
    buffers_.emplace(id, std::move(buffer));
    liveBytes_ += size;
    if (liveBytes_ > peakBytes_)
        peakBytes_ = liveBytes_;
    *bufferId = id;
    return 0;
}

TemporaryBuffers::Buffer* TemporaryBuffers::find(int32_t bufferId, const char* operation)
{
    auto found = buffers_.find(bufferId);
    if (found == buffers_.end()) {
        protocolErrors.push_back(std::string(operation) + " of an unknown buffer");
        return nullptr;
    }
    return &found->second;
}

void* TemporaryBuffers::lock(int32_t bufferId)
{
    Buffer* buffer = find(bufferId, "lock");
    if (buffer == nullptr)
        return nullptr;
    ++buffer->lockCount;
    return buffer->bytes.get();
}

void TemporaryBuffers::unlock(int32_t bufferId)
{
    if (Buffer* buffer = find(bufferId, "unlock"))
        buffer->lockCount = buffer->lockCount > 0 ? buffer->lockCount - 1 : 0;
}

void TemporaryBuffers::release(int32_t bufferId)
{
    if (Buffer* buffer = find(bufferId, "free")) {
        // The size is taken off before erase destroys the entry that holds it. The lock count is
        // not consulted.
        liveBytes_ -= buffer->size;
        buffers_.erase(bufferId);
    }
}
