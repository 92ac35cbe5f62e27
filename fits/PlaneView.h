// A const view of the plane in memory, which every pass over the plane
// reads: its samples in their native type, one null flag per pixel, and
// the worker threads its passes run on. FITS rows run bottom-up.
#pragma once

#include <cstdint>

#include "SampleFormat.h"
#include "Stretch.h"

struct PlaneView {
    const void* pixels = nullptr;  // null while no plane is loaded
    // One flag per pixel; a plane without an undefined sample keeps only
    // its first row's, all clear, for every row.
    const int8_t* nullFlags = nullptr;
    bool hasNulls = false;
    const SampleFormat* format = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t threads = 1;  // the import's worker count, read once per import

    int64_t pixelCount() const { return static_cast<int64_t>(width) * height; }
    const int8_t* rowFlags(int32_t row) const
    {
        return hasNulls ? nullFlags + static_cast<int64_t>(row) * width : nullFlags;
    }
    // FITS row `row` as doubles into values, stretched when a stretch is
    // given. Safe on a worker thread: it only reads.
    void readRow(int32_t row, const Stretch* stretch, double* values) const
    {
        format->convert(pixels, static_cast<int64_t>(row) * width, width, values);
        if (stretch != nullptr)
            stretch->apply(values, width);
    }
};
