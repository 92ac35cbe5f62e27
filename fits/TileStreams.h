// Checks of one compressed tile's bytes against what CFITSIO's decoder will
// do with them, made before CFITSIO sees the tile. Its Rice, PLIO and
// HCOMPRESS decoders take no input length, or look at it only now and then,
// and read as far as the bytes tell them; its HCOMPRESS decoder also writes
// as many pixels as the stream's header says, and a gzip tile grows its
// buffer for as long as it inflates. Each check reads only the tile's own
// bytes and allocates only by the tile's pixel count.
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
// Whether an HCOMPRESS stream decodes a tile of pixels pixels within its
// count bytes, into values valueBits wide (32, or 64 for the decoder of
// 32-bit images).
bool hcompressTileFits(const uint8_t* bytes, uint64_t count, int64_t pixels, int valueBits);
// Whether a gzip stream inflates completely, to at most limit bytes;
// inflated tells how many it inflated to.
bool gzipTileInflates(const uint8_t* bytes, uint64_t count, uint64_t limit, uint64_t& inflated);
