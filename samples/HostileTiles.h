// Tile-compressed files whose table layout or tiles would send CFITSIO
// 4.2.0 past a buffer, or make it read the tiles otherwise than their bytes
// say. Each starts as a file CFITSIO writes and is damaged behind its back.
// Unless said otherwise the image is that of tile-compressed.fits (HDU 2,
// Rice, BITPIX 16, 128 x 96, one row per tile).
#pragma once

#include <string>
#include <vector>

#include "SampleFiles.h"

namespace samples {

// TFORM1 rewritten to format, NAXIS1 to the row width CFITSIO works out for
// it and PCOUNT to the rest of the data, so that the table still covers
// the file's data: "0PB" leaves rows of no bytes.
void writeDescriptorFormat(const std::string& path, const std::string& format);
// The 64 x 48 ramp of rampValues, BITPIX 16, tile-compressed with CFITSIO's
// default tiling: one row a tile, or 16 rows for HCOMPRESS.
void writeCompressedRamp(const std::string& path, Compression compression);
// The HCOMPRESS_1 ramp whose first tile's descriptor keeps only its first
// length bytes.
void writeCutHcompress(const std::string& path, long long length);
// The header of an HCOMPRESS stream: magic, sides, scale, sum, plane counts.
inline constexpr long long hcompressHeaderLength = 25;
// The GZIP_1 ramp whose first tile inflates to bytesPerPixel zero bytes a pixel.
void writeInflatedGzip(const std::string& path, int bytesPerPixel);

// The kinds, all damaged:
// zero-width-descriptor.fits: writeDescriptorFormat with "0PB".
// short-hcompress.fits: writeCutHcompress to the stream's header.
// cut-hcompress.fits: writeCutHcompress to half the stream.
// unquantized-rice.fits: ZQUANTIZ = 'NONE' added, which makes CFITSIO take
//   the 16-bit tiles for doubles.
// scaled-tiles.fits: TSCAL1 = -1 and TZERO1 = 255 added, which invert the
//   bytes CFITSIO hands the decoder.
// descriptor-past-heap.fits: the first tile's descriptor reaches one byte
//   past the heap.
// huge-tile.fits: ZTILE1 = 2147483647, a tile of 2^31 - 1 pixels that
//   CFITSIO cuts to the 128-pixel rows but allocates whole for every read.
// gzip-doubles.fits: writeInflatedGzip with 8 bytes, a tile CFITSIO does
//   not convert into the image's samples.
const std::vector<SampleKind>& hostileTileKinds();

}  // namespace samples
