// The about picture (bitmap resource 1): a star field with the module's
// name, and a pale band across it where the about box writes the version.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr int aboutBitmapWidth = 600;
inline constexpr int aboutBitmapHeight = 400;
// The band, in picture rows counted from the top, that carries the version
// text the about box draws at row 215.
inline constexpr int versionBandTop = 200;
inline constexpr int versionBandBottom = 240;  // exclusive

// A device-independent bitmap as Windows keeps it in a resource: the
// 40-byte information header, then 24-bit pixels (blue, green, red), rows
// bottom-up, each padded to 4 bytes.
std::vector<uint8_t> aboutBitmapBytes();
