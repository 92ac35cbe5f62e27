// The module's reading of a tile-compressed image before CFITSIO decodes
// it: a binary table of one row per tile, whose descriptors point into the
// heap behind it.
#pragma once

#include <cstdint>

#include "FitsByteStream.h"
#include "HeaderCards.h"
#include "StructureCheck.h"

// Reads the table and heap of a compressed image from its first data byte
// up to its last block: rows of rowWidth bytes, pcount bytes of heap and
// dataBytes of data as the header gives them.
StructureVerdict checkCompressedData(FitsByteStream& stream, const HeaderCards& cards, int64_t rowWidth, int64_t rows,
                                     int64_t pcount, int64_t dataBytes);
