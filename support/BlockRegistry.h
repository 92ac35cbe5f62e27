// The registry of live guarded blocks, and what it finds wrong reported on
// the debugger's output channel. Only a registered block is ever handed
// back to the host, so a block must be registered to be handed out.
#pragma once

#include <cstdint>

class BlockRegistry {
public:
    static constexpr int32_t capacity = 500;

    constexpr BlockRegistry() = default;
    // At module unload: reports every block still registered.
    ~BlockRegistry();

    bool isFull() const { return count_ == capacity; }
    // Registers the caller area of a new block of the given total length;
    // false, reported, when the area is registered already or there is no
    // free slot.
    bool add(void* area, uint32_t blockLength);
    // Registered block length of a caller area, 0 when it is not registered.
    uint32_t lengthOf(const void* area) const;
    // Drops a registered caller area.
    void remove(const void* area);

    int32_t count() const { return count_; }

private:
    void* areas_[capacity] = {};
    uint32_t lengths_[capacity] = {};
    int32_t count_ = 0;
};

extern BlockRegistry blockRegistry;
