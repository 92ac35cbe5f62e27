// The host's picture after a transfer: what was delivered, and zero where
// nothing was, even in memory that a former picture filled.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "PictureReceiver.h"

namespace {

constexpr int16_t width = 64;
constexpr int16_t height = 48;

struct Rectangle {
    int16_t top, left, bottom, right;
    int16_t plane;
};

// Delivers `value` in every sample of the rectangle, as a module does.
void deliver(PictureReceiver& receiver, FormatParams& params, const Rectangle& r, uint16_t value)
{
    const int columns = r.right - r.left;
    std::vector<uint16_t> samples(static_cast<size_t>(columns * (r.bottom - r.top)), value);
    params.data = samples.data();
    params.rectTop = r.top;
    params.rectLeft = r.left;
    params.rectBottom = r.bottom;
    params.rectRight = r.right;
    params.loPlane = params.hiPlane = r.plane;
    params.colBytes = 2;
    params.rowBytes = columns * 2;
    params.planeBytes = params.rowBytes * (r.bottom - r.top);
    ASSERT_EQ(receiver.advance(), 0);
}

FormatParams twoPlanes()
{
    FormatParams params{};
    params.imageColumns = width;
    params.imageRows = height;
    params.depth = 16;
    params.planes = 2;
    return params;
}

TEST(PictureReceiver, WhatWasNeverDeliveredReadsAsZero)
{
    PictureReceiver receiver;
    FormatParams params = twoPlanes();
    // A former picture, whole, leaves its samples in the memory freed for the next.
    receiver.begin(params);
    for (int16_t plane : {0, 1})
        deliver(receiver, params, {0, 0, height, width, plane}, 0xABCD);

    receiver.begin(params);
    const uint16_t delivered = 0x1234;
    deliver(receiver, params, {10, 0, 20, width, 0}, delivered);  // whole rows
    deliver(receiver, params, {30, 5, 31, 9, 0}, delivered);      // part of one row

    const Picture& picture = receiver.picture;
    ASSERT_FALSE(picture.complete());
    for (int plane = 0; plane < 2; ++plane) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool sent = plane == 0 && ((y >= 10 && y < 20) || (y == 30 && x >= 5 && x < 9));
                ASSERT_EQ(picture.planes[static_cast<size_t>(plane)][static_cast<size_t>(y * width + x)],
                          sent ? delivered : 0)
                    << "plane " << plane << ", row " << y << ", column " << x;
            }
        }
    }
}

}  // namespace
