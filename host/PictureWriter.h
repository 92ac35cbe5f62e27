// Writes a received picture: into a stream as PNG or PAM, or to a file,
// atomically (AtomicFile), so that a failure leaves no file behind and an
// existing one untouched.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "PictureReceiver.h"

enum class PictureFormat { png, pam };

// The format a file's extension names (.png or .pam, letter case ignored).
std::optional<PictureFormat> pictureFormatOf(const std::string& path);
// Whether writePicture knows the file's extension.
bool pictureFormatKnown(const std::string& path);
// The format's name, as --format takes it and as its extension spells it.
const char* pictureFormatName(PictureFormat format);

// How far the encoding has come, in rows of the picture.
using EncodingProgress = std::function<void(int rows, int total)>;

// Writes the whole picture into the stream: grey or grey plus alpha, 8 or
// 16 bits; PNG compressed on up to `threads` threads. Answers false, with
// the reason in message ("not enough memory" among them), when it cannot.
bool encodePicture(const Picture& picture, PictureFormat format, std::FILE* stream, int threads,
                   const EncodingProgress& progress, std::string& message);

// To a file, in the format its extension names. Throws std::runtime_error
// with a message on failure.
void writePicture(const Picture& picture, const std::string& path, int threads);
// The threads writePicture takes when none are asked for: the module's
// default count for this machine's processors.
int defaultPictureThreads();

// A colour picture: 8-bit red, green and blue samples, rows top-down.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> samples;  // width * height * 3
};

// As writePicture, as an 8-bit RGB PNG whatever the extension.
void writeRgbPng(const RgbPicture& picture, const std::string& path);
