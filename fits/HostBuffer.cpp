#include "HostBuffer.h"

#include <cstdint>

#include "FitsFormatPlugin.h"
#include "HostProtocol.h"

void HostBuffer::allocate(FitsFormatPlugin& plugin, uint64_t size)
{
    release();
    if (size > static_cast<uint64_t>(INT32_MAX))
        throw plugin.setResult(resultNoMemory);
    int32_t id = 0;
    void* address = plugin.allocateLockedBuffer(static_cast<int32_t>(size), id);
    if (address == nullptr) {
        // Allocated but not locked: the buffer exists and must not be left behind.
        if (id != 0)
            plugin.freeBuffer(id);
        throw plugin.setResult(resultNoMemory);
    }
    plugin_ = &plugin;
    id_ = id;
    address_ = address;
}

void HostBuffer::release()
{
    if (address_ == nullptr)
        return;
    plugin_->freeBuffer(id_);
    plugin_ = nullptr;
    id_ = 0;
    address_ = nullptr;
}
