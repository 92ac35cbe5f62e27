/*
 * Allocates and locks buffers through the host's routine table once its version, count and
 * pointers pass, and unlocks and frees them through a copy kept from the last successful
 * allocation.
 */
#include "ImageHost.h"

#include "HostCall.h"
#include "HostProtocol.h"

namespace {

constexpr int16_t supportedBufferProcsVersion = 2;
constexpr int16_t requiredBufferProcsCount = 5;

}  // namespace

BufferProcs* ImageHost::usableBufferProcs() const
{
    BufferProcs* procs = params_ != nullptr ? params_->bufferProcs : nullptr;
    if (procs == nullptr || procs->version != supportedBufferProcsVersion ||
        procs->numBufferProcs < requiredBufferProcsCount)
        return nullptr;
    if (procs->allocateProc == nullptr || procs->lockProc == nullptr || procs->unlockProc == nullptr ||
        procs->freeProc == nullptr || procs->reservedProc == nullptr)
        return nullptr;
    return procs;
}

void* ImageHost::allocateLockedBuffer(int32_t size, int32_t& bufferId)
{
    bufferId = 0;
    BufferProcs* procs = usableBufferProcs();
    int16_t answer = procs != nullptr ? hostCall(procs->allocateProc, size, &bufferId) : resultNoMemory;
    if (answer != 0) {
        // Clears whatever a failed allocation wrote, so the caller finds no id to free.
        bufferId = 0;
        return nullptr;
    }
    // Copied before the lock: if that fails, the caller gets null with a nonzero id and can still
    // free it.
    allocatedWith_ = *procs;
    return hostCall(procs->lockProc, bufferId, 0);
}

void ImageHost::freeBuffer(int32_t bufferId)
{
    if (allocatedWith_.freeProc == nullptr)
        return;
    hostCall(allocatedWith_.unlockProc, bufferId);
    hostCall(allocatedWith_.freeProc, bufferId);
}
