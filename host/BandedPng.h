// A PNG encoder for large grey pictures that compresses bands of rows on
// worker threads. Each band is a deflate stream of its own, flushed to a
// byte boundary, so that the bands joined in row order make the one zlib
// stream PNG wants; the file does not depend on the number of threads.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

struct BandedPngSource {
    int width;
    int height;
    int depth;        // bits per sample, 8 or 16
    int colourType;   // PNG's code: 0 grey, 4 grey with alpha
    int bytesPerRow;  // of one packed row
    // Writes picture row y, as PNG stores it, into row (bytesPerRow bytes).
    // Called on worker threads, for different rows at once.
    void (*packRow)(const void* source, int y, uint8_t* row);
    const void* source;
};

// Writes the whole file, telling progress the rows in the file so far;
// false with the reason when memory, zlib or the file fails.
bool writeBandedPng(const BandedPngSource& picture, std::FILE* file, int threads,
                    const std::function<void(int rows, int total)>& progress, std::string& message);
