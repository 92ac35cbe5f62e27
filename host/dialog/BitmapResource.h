// A bitmap resource of the module (type BMAP): a device-independent bitmap
// without file header, read into an image of the dialog manager. The
// manager reads what modules carry: 24 bits per pixel, uncompressed, rows
// bottom-up, each padded to 4 bytes.
#pragma once

#include <cstdint>
#include <memory>

#include "DialogImage.h"
#include "ResourceBytes.h"

// No side of a bitmap the manager reads is longer: a picture larger than
// the screen is never seen whole.
inline constexpr int32_t largestBitmapSide = 4096;

// Throws ModuleFileError when the bitmap is damaged, of another kind, or
// has a side longer than largestBitmapSide.
std::unique_ptr<DialogImage> parseBitmapResource(int32_t resourceId, const ResourceBytes& bytes);
