/*
 * Holds at most one locked host buffer, with address_ as the sole sign that one is held, so
 * release can be repeated.
 */
#include "HostBuffer.h"

#include <cstdint>

#include "HostProtocol.h"
#include "ImageHost.h"

void HostBuffer::allocate(ImageHost& host, uint64_t size)
{
    // Released first, so that either throw below leaves the object empty rather than holding the
    // old buffer.
    release();
    if (size > static_cast<uint64_t>(INT32_MAX))
        throw ImportFailure{resultNoMemory};
    int32_t id = 0;
    void* address = host.allocateLockedBuffer(static_cast<int32_t>(size), id);
    if (address == nullptr) {
        // Allocated but not locked: the buffer exists and must not be left behind.
        if (id != 0)
            host.freeBuffer(id);
        throw ImportFailure{resultNoMemory};
    }
    host_ = &host;
    id_ = id;
    address_ = address;
}

void HostBuffer::release()
{
    if (address_ == nullptr)
        return;
    host_->freeBuffer(id_);
    host_ = nullptr;
    id_ = 0;
    address_ = nullptr;
}
