// Writes a received picture to a file, atomically: the picture goes to a
// temporary file beside the target, which replaces the target only once it
// is complete. A failure leaves no file behind and the target untouched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "PictureReceiver.h"

// By extension: .png (grey or grey plus alpha, 8 or 16 bits, compressed on
// up to `threads` threads) or .pam (Netpbm). Throws std::runtime_error with
// a message on failure.
void writePicture(const Picture& picture, const std::string& path, int threads);
// The threads writePicture takes when none are asked for: the module's
// default count for this machine's processors.
int defaultPictureThreads();

// Whether writePicture knows the file's extension.
bool pictureFormatKnown(const std::string& path);

// A colour picture: 8-bit red, green and blue samples, rows top-down.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> samples;  // width * height * 3
};

// As writePicture, as an 8-bit RGB PNG whatever the extension.
void writeRgbPng(const RgbPicture& picture, const std::string& path);
