#include "BlockRegistry.h"

#include <cstring>

#include "Platform.h"

BlockRegistry blockRegistry;

namespace {

// The broker takes 32-bit lengths, and no table may need more.
constexpr uint32_t mostSlotBits = 26;

}  // namespace

BlockRegistry::~BlockRegistry()
{
    // Without a broker, a table of the host's cannot be handed back; it is
    // held only while more blocks are left than the registry's own table
    // takes, and each of them is reported.
    if (count_ != 0)
        OutputDebugStringA("MW:INDEX NOT ZERO!\n");
    const Entry* table = slots();
    for (uint32_t slot = 0; slot <= mask(); ++slot)
        if (table[slot].area != nullptr)
            OutputDebugStringA("MW:MEMORY NOT ZERO!\n");
}

uint32_t BlockRegistry::homeOf(const void* area) const
{
    // Areas are aligned, so their low bits are alike: a multiplication by
    // the golden ratio's fraction spreads every bit into the top ones.
    const uint64_t mixed = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(area)) * 0x9E3779B97F4A7C15ull;
    return static_cast<uint32_t>(mixed >> (64 - slotBits_));
}

uint32_t BlockRegistry::find(const void* area) const
{
    const Entry* table = slots();
    uint32_t slot = homeOf(area);
    while (table[slot].area != nullptr && table[slot].area != area)
        slot = (slot + 1) & mask();
    return slot;
}

bool BlockRegistry::reserve(SuiteBroker* broker)
{
    if (static_cast<uint32_t>(count_) + 1 <= (mask() + 1) / 2)
        return true;
    const uint32_t bits = slotBits_ + 1;
    void* table = nullptr;
    if (bits > mostSlotBits ||
        broker->allocateBlock(static_cast<uint32_t>(sizeof(Entry)) << bits, &table) != 0 || table == nullptr) {
        OutputDebugStringA("MW:MEMCHECK FULL!\n");
        return false;
    }
    moveTo(broker, static_cast<Entry*>(table), bits);
    return true;
}

void BlockRegistry::moveTo(SuiteBroker* broker, Entry* table, uint32_t bits)
{
    Entry* old = hostSlots_;
    const uint32_t oldBits = slotBits_;
    const Entry* from = slots();
    const uint32_t fromSlots = mask() + 1;
    Entry* to = table != nullptr ? table : ownSlots_;
    std::memset(static_cast<void*>(to), 0, sizeof(Entry) << bits);
    hostSlots_ = table;
    slotBits_ = bits;
    for (uint32_t slot = 0; slot < fromSlots; ++slot)
        if (from[slot].area != nullptr)
            to[find(from[slot].area)] = from[slot];
    if (old == nullptr || broker->freeBlock(old) == 0)
        return;
    // A host that will not take its table back keeps it in use, until the
    // next time; a table outgrown is lost, and reported.
    if (table == nullptr) {
        hostSlots_ = old;
        slotBits_ = oldBits;
        return;
    }
    OutputDebugStringA("MW:NOT FREED!\n");
}

bool BlockRegistry::add(void* area, uint32_t blockLength)
{
    Entry& entry = slots()[find(area)];
    if (entry.area != nullptr) {
        OutputDebugStringA("MW:MEMCHECK AGAIN!\n");
        return false;
    }
    entry = {area, blockLength};
    ++count_;
    return true;
}

uint32_t BlockRegistry::lengthOf(const void* area) const
{
    const Entry& entry = slots()[find(area)];
    return entry.area != nullptr ? entry.length : 0;
}

void BlockRegistry::remove(SuiteBroker* broker, const void* area)
{
    Entry* table = slots();
    uint32_t hole = find(area);
    if (table[hole].area == nullptr)
        return;
    --count_;
    // Linear probing without markers: each later entry of the run moves
    // into the hole unless its probe starts after the hole, so that no
    // probe ever meets a free slot before its entry.
    for (uint32_t next = (hole + 1) & mask(); table[next].area != nullptr; next = (next + 1) & mask()) {
        const uint32_t home = homeOf(table[next].area);
        const bool staysAfterHole = hole <= next ? hole < home && home <= next : hole < home || home <= next;
        if (!staysAfterHole) {
            table[hole] = table[next];
            hole = next;
        }
    }
    table[hole] = {};
    if (hostSlots_ != nullptr && count_ <= shrinkCount)
        moveTo(broker, nullptr, ownSlotBits);
}
