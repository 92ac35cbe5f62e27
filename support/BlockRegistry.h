// The registry of live guarded blocks, and what it finds wrong reported on
// the debugger's output channel. Only a registered block is ever handed
// back to the host, so a block must be registered to be handed out.
//
// A hash table keyed by the caller's area, at most half full so that every
// lookup ends after a few slots. Its first table lives in the registry;
// beyond that the registry grows into tables it takes from the host through
// the broker, as blocks are taken but outside the registry, and it goes back
// to its own table, handing the host's back, once few blocks are left.
#pragma once

#include <cstdint>

#include "HostSuites.h"

class BlockRegistry {
public:
    constexpr BlockRegistry() = default;
    // At module unload: reports every block still registered.
    ~BlockRegistry();
    BlockRegistry(const BlockRegistry&) = delete;
    BlockRegistry& operator=(const BlockRegistry&) = delete;

    // Makes room for one more block, growing through the broker when the
    // table is half full; false, reported, when the host refuses the room.
    bool reserve(SuiteBroker* broker);
    // Registers the caller area of a new block of the given total length,
    // in the room reserve made; false, reported, when the area is
    // registered already.
    bool add(void* area, uint32_t blockLength);
    // Registered block length of a caller area, 0 when it is not registered.
    uint32_t lengthOf(const void* area) const;
    // Drops a registered caller area; the broker takes back a table of its
    // own that the registry no longer needs.
    void remove(SuiteBroker* broker, const void* area);

    int32_t count() const { return count_; }

private:
    struct Entry {
        const void* area;  // null: a free slot
        uint32_t length;
    };
    // The registry's own table: room for the blocks of an ordinary import.
    static constexpr uint32_t ownSlotBits = 10;
    static constexpr uint32_t ownSlots = uint32_t{1} << ownSlotBits;
    // Back to the registry's own table at a quarter of it, so that a count
    // that wavers about a table's limit does not grow and shrink each time.
    static constexpr int32_t shrinkCount = ownSlots / 4;

    Entry* slots() { return hostSlots_ != nullptr ? hostSlots_ : ownSlots_; }
    const Entry* slots() const { return hostSlots_ != nullptr ? hostSlots_ : ownSlots_; }
    uint32_t mask() const { return (uint32_t{1} << slotBits_) - 1; }
    // The slot a probe for the area starts at.
    uint32_t homeOf(const void* area) const;
    // The slot that holds the area, or the free slot where its probe ends.
    uint32_t find(const void* area) const;
    // Moves every entry into the given table (null: the registry's own) of
    // 2^bits slots, and hands the host's old table back.
    void moveTo(SuiteBroker* broker, Entry* table, uint32_t bits);

    Entry ownSlots_[ownSlots] = {};
    Entry* hostSlots_ = nullptr;  // a table taken from the host, or null
    uint32_t slotBits_ = ownSlotBits;
    int32_t count_ = 0;
};

extern BlockRegistry blockRegistry;
