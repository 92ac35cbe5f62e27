// Where a tile-compressed image keeps its tiles, for the samples that damage
// them behind CFITSIO's back: the table is HDU 2 of its file, and its
// descriptors are two 32-bit words, as CFITSIO writes them.
#pragma once

#include <cstdint>
#include <string>

#include "FileBytes.h"

class FitsHandle;

namespace samples {

// The file offsets of the table rows and of the heap, and the
// COMPRESSED_DATA column's place in a row.
struct TileTable {
    long long rowsStart;
    long long rowBytes;
    long long rows;
    long long heapStart;
    long long heapBytes;
    long long descriptorOffset;  // of the column in its row
};

TileTable tileTable(const std::string& path);

// Where the named column of the current binary table starts in its row.
long long columnOffset(const FitsHandle& file, const char* name);

// Where the compressed bytes of one tile lie in the file.
struct ByteRange {
    long long start;
    long long length;
};

long long bigEndian32(const Bytes& bytes, long long at);
void putBigEndian32(Bytes& bytes, long long at, std::uint32_t value);
// The file offset of the descriptor of one tile (0-based row).
long long descriptorAt(const TileTable& table, long long row);
ByteRange tileBytes(const TileTable& table, const Bytes& bytes, long long row);
ByteRange firstTileBytes(const std::string& path);

}  // namespace samples
