// Writes a received picture to a file, atomically: the picture goes to a
// temporary file beside the target, which replaces the target only once it
// is complete. A failure leaves no file behind and the target untouched.
#pragma once

#include <string>

#include "PictureReceiver.h"

// By extension: .png (libpng, grey or grey plus alpha, 8 or 16 bits) or
// .pam (Netpbm). Throws std::runtime_error with a message on failure.
void writePicture(const Picture& picture, const std::string& path);

// Whether writePicture knows the file's extension.
bool pictureFormatKnown(const std::string& path);
