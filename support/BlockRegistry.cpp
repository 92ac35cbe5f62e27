/*
 * Keeps areas and their lengths in two parallel arrays, packed into the first count_ slots with
 * null and 0 behind them; add appends, and remove closes the gap to keep that order.
 */
#include "BlockRegistry.h"

#include "Platform.h"

BlockRegistry blockRegistry;

BlockRegistry::~BlockRegistry()
{
    if (count_ != 0)
        OutputDebugStringA("MW:INDEX NOT ZERO!\n");
    for (void* area : areas_)
        if (area != nullptr)
            OutputDebugStringA("MW:MEMORY NOT ZERO!\n");
}

bool BlockRegistry::add(void* area, uint32_t blockLength)
{
    if (isFull()) {
        OutputDebugStringA("MW:MEMCHECK FULL!\n");
        return false;
    }
    // The scan covers free slots too, so a null area matches one of them and is refused.
    for (void* known : areas_) {
        if (known == area) {
            OutputDebugStringA("MW:MEMCHECK AGAIN!\n");
            return false;
        }
    }
    areas_[count_] = area;
    lengths_[count_] = blockLength;
    ++count_;
    return true;
}

uint32_t BlockRegistry::lengthOf(const void* area) const
{
    for (int32_t i = 0; i < count_; ++i)
        if (areas_[i] == area)
            return lengths_[i];
    return 0;
}

void BlockRegistry::remove(const void* area)
{
    for (int32_t i = 0; i < count_; ++i) {
        if (areas_[i] != area)
            continue;
        // Removing slot 1 of 4 moves slots 2 and 3 down, then clears slot 3.
        for (int32_t j = i + 1; j < count_; ++j) {
            areas_[j - 1] = areas_[j];
            lengths_[j - 1] = lengths_[j];
        }
        --count_;
        areas_[count_] = nullptr;
        lengths_[count_] = 0;
        return;
    }
}
