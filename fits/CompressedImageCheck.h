// The module's reading of a tile-compressed image before CFITSIO decodes
// it: a binary table of one row per tile, whose descriptors point into the
// heap behind it. CFITSIO trusts the table's layout, the descriptors and
// every tile's bytes; the check reads them as CFITSIO will, within the
// table and each tile's own bytes, and refuses what would send CFITSIO
// past a buffer, leave a buffer unwritten, or allocate beyond the image.
#pragma once

#include <cstdint>

#include "FitsByteStream.h"
#include "HeaderCards.h"
#include "StructureCheck.h"

// Reads the table and heap of a compressed image from its first data byte
// to its last: rows of rowWidth bytes, pcount bytes of heap and dataBytes
// of data as the header gives them; the padding is the caller's.
StructureVerdict checkCompressedData(FitsByteStream& stream, const HeaderCards& cards, int64_t rowWidth, int64_t rows,
                                     int64_t pcount, int64_t dataBytes);
