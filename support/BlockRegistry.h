// The registry of live guarded blocks. It only reports what it finds wrong
// (on the debugger's output channel); it never refuses an allocation.
#pragma once

#include <cstdint>

class BlockRegistry {
public:
    static constexpr int32_t capacity = 500;

    constexpr BlockRegistry() = default;
    // At module unload: reports every block still registered.
    ~BlockRegistry();

    // Registers the caller area of a new block of the given total length.
    void add(void* area, uint32_t blockLength);
    // Registered block length of a caller area, 0 when it is not registered.
    uint32_t lengthOf(const void* area) const;
    // Drops a caller area, reporting when it is not there.
    void remove(const void* area);

    int32_t count() const { return count_; }

private:
    void* areas_[capacity] = {};
    uint32_t lengths_[capacity] = {};
    int32_t count_ = 0;
};

extern BlockRegistry blockRegistry;
