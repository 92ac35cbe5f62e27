// The about picture as the dialog manager reads it: a 600 x 400 device-
// independent bitmap of 24 bits, rows stored bottom-up, with a pale band
// under the version text the about box draws in black at x 500, y 215.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "AboutBitmap.h"

namespace {

constexpr int width = 600;
constexpr int height = 400;
constexpr size_t headerSize = 40;
constexpr size_t rowBytes = width * 3;

uint32_t little32(const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

uint16_t little16(const std::vector<uint8_t>& bytes, size_t at)
{
    return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// Mean of the three channels over a rectangle given top-down, as the
// picture is seen.
double meanBrightness(const std::vector<uint8_t>& bitmap, int left, int top, int right, int bottom)
{
    double sum = 0;
    for (int y = top; y < bottom; ++y) {
        size_t row = headerSize + static_cast<size_t>(height - 1 - y) * rowBytes;
        for (int x = left; x < right; ++x)
            for (int c = 0; c < 3; ++c)
                sum += bitmap[row + 3 * static_cast<size_t>(x) + c];
    }
    return sum / (3.0 * (right - left) * (bottom - top));
}

TEST(AboutBitmap, HeaderAndSize)
{
    std::vector<uint8_t> bitmap = aboutBitmapBytes();
    ASSERT_EQ(bitmap.size(), headerSize + rowBytes * height);
    EXPECT_EQ(little32(bitmap, 0), headerSize);
    EXPECT_EQ(little32(bitmap, 4), static_cast<uint32_t>(width));
    EXPECT_EQ(little32(bitmap, 8), static_cast<uint32_t>(height));  // positive: bottom-up
    EXPECT_EQ(little16(bitmap, 12), 1);                              // planes
    EXPECT_EQ(little16(bitmap, 14), 24);                             // bits per pixel
    EXPECT_EQ(little32(bitmap, 16), 0u);                             // uncompressed
    EXPECT_EQ(little32(bitmap, 20), rowBytes * height);
    EXPECT_EQ(little32(bitmap, 32), 0u);  // no palette
}

TEST(AboutBitmap, VersionTextFallsOnThePaleBandOfADarkSky)
{
    std::vector<uint8_t> bitmap = aboutBitmapBytes();
    ASSERT_EQ(bitmap.size(), headerSize + rowBytes * height);
    // Where the version line goes, in any font of ordinary size.
    EXPECT_GT(meanBrightness(bitmap, 500, 212, width, 232), 200);
    // Its mirror image about the middle row, where a top-down picture would
    // have put the band, and the corners are night sky.
    EXPECT_LT(meanBrightness(bitmap, 500, 168, width, 188), 80);
    EXPECT_LT(meanBrightness(bitmap, 0, 0, 100, 60), 80);
    EXPECT_LT(meanBrightness(bitmap, 0, 340, 100, height), 80);
}

}  // namespace
