/*
 * Cuts every append and copy at the borders of 1 MiB blocks, with size_ alone telling which block
 * and place come next.
 */
#include "ByteChunks.h"

#include <cstring>

void ByteChunks::append(const uint8_t* bytes, size_t count)
{
    while (count > 0) {
        const size_t used = static_cast<size_t>(size_ % chunkBytes);
        // A full last block also leaves used at 0: at size_ 1048576 with one block, 1 == 1 opens
        // the second.
        if (used == 0 && size_ / chunkBytes == chunks_.size())
            // Not zeroed: every byte is written before it is read.
            chunks_.emplace_back(new uint8_t[chunkBytes]);
        const size_t part = count < chunkBytes - used ? count : chunkBytes - used;
        std::memcpy(chunks_.back().get() + used, bytes, part);
        size_ += part;
        bytes += part;
        count -= part;
    }
}

void ByteChunks::copy(uint64_t offset, uint8_t* destination, size_t count) const
{
    while (count > 0) {
        const size_t within = static_cast<size_t>(offset % chunkBytes);
        const size_t part = count < chunkBytes - within ? count : chunkBytes - within;
        // Ten bytes from offset 1048570 take 6 from block 0 and 4 from block 1.
        std::memcpy(destination, chunks_[static_cast<size_t>(offset / chunkBytes)].get() + within, part);
        offset += part;
        destination += part;
        count -= part;
    }
}
