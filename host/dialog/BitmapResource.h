// A bitmap resource of the module (type BMAP): a device-independent bitmap
// without file header, read into an image of the dialog manager. The
// manager reads what modules carry: 24 bits per pixel, uncompressed, rows
// bottom-up, each padded to 4 bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "DialogImage.h"

// Throws ModuleFileError when the bitmap is damaged or of another kind.
std::unique_ptr<DialogImage> parseBitmapResource(int32_t resourceId, const std::vector<uint8_t>& bytes);
