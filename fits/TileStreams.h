// Checks of one compressed tile's bytes against what CFITSIO's decoder will
// do with them, made before CFITSIO sees the tile: its Rice and PLIO
// decoders read as far as the damaged bytes tell them, its HCOMPRESS decoder
// writes as many pixels as the stream's header says, and a gzip tile grows
// its buffer for as long as it inflates.
#pragma once

#include <cstdint>

struct RiceParameters {
    int32_t blockSize;  // pixels per coding block
    int32_t bytePix;    // 1, 2 or 4 (8 is decoded as 4)
};

// Whether the Rice stream codes pixels pixels within its count bytes.
bool riceTileFits(const uint8_t* bytes, uint64_t count, int64_t pixels, const RiceParameters& parameters);
// Whether a PLIO line list of count elements (16-bit big-endian words, or
// bytes when wordElements is false) stays inside itself while it codes
// pixels pixels.
bool plioTileFits(const uint8_t* bytes, uint64_t count, bool wordElements, int64_t pixels);
// Whether an HCOMPRESS stream's header describes a tile of pixels pixels.
bool hcompressTileFits(const uint8_t* bytes, uint64_t count, int64_t pixels);
// Whether a gzip tile inflates completely to at most eight bytes a pixel.
bool gzipTileFits(const uint8_t* bytes, uint64_t count, int64_t pixels);
