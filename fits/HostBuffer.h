// A locked temporary buffer of the host, held for as long as the object
// lives: whatever path leaves its owner, the buffer goes back to the host.
#pragma once

#include <cstdint>

class ImageHost;

class HostBuffer {
public:
    HostBuffer() = default;
    ~HostBuffer() { release(); }
    HostBuffer(const HostBuffer&) = delete;
    HostBuffer& operator=(const HostBuffer&) = delete;

    // Replaces the held buffer by one of size bytes. A size the host's
    // 32-bit request cannot express, or a refusal, raises the import with
    // -108; nothing is held then.
    void allocate(ImageHost& host, uint64_t size);
    void release();

    bool isHeld() const { return address_ != nullptr; }
    void* address() const { return address_; }

private:
    ImageHost* host_ = nullptr;
    int32_t id_ = 0;
    void* address_ = nullptr;
};
