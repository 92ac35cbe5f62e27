/*
 * Stores an image's pixels in one zero-filled byte block. The constructor derives the padded row
 * length and then the block size from it, and both pixel accessors find a pixel at y * rowBytes_ +
 * x * 4.
 */
#include "DialogImage.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>

#include "Drawer.h"

namespace {

constexpr int64_t rowAlignment = 16;

// Computed wide, so that a size beyond what this process can address is
// refused rather than wrapped into a small block that pixels run past.
int32_t paddedRowBytes(int32_t width)
{
    // Five pixels take 20 bytes, padded to 32; four take exactly 16.
    int64_t bytes = (int64_t{width} * 4 + rowAlignment - 1) / rowAlignment * rowAlignment;
    if (width < 0 || bytes > INT32_MAX)
        throw std::bad_alloc();
    return static_cast<int32_t>(bytes);
}

size_t imageBytes(int32_t rowBytes, int32_t height)
{
    // A negative height counts as 0 here, so the cast cannot make it huge; the next line refuses
    // it.
    uint64_t bytes = static_cast<uint64_t>(rowBytes) * static_cast<uint64_t>(std::max(height, 0));
    if (height < 0 || bytes > static_cast<uint64_t>(PTRDIFF_MAX))
        throw std::bad_alloc();
    // At least one byte, so that bytes() has an address to return.
    return std::max<size_t>(1, static_cast<size_t>(bytes));
}

}  // namespace

DialogImage::DialogImage(int32_t width, int32_t height)
    : width_(width), height_(height), rowBytes_(paddedRowBytes(width)), bytes_(imageBytes(rowBytes_, height), 0)
{
}

DialogImage::~DialogImage() = default;

Pixel DialogImage::pixel(int32_t x, int32_t y) const
{
    // Coordinates are not checked: x and y must lie within the image.
    const uint8_t* at = bytes_.data() + static_cast<size_t>(y) * rowBytes_ + static_cast<size_t>(x) * 4;
    return Pixel{at[0], at[1], at[2], at[3]};
}

void DialogImage::setPixel(int32_t x, int32_t y, Pixel value)
{
    uint8_t* at = bytes_.data() + static_cast<size_t>(y) * rowBytes_ + static_cast<size_t>(x) * 4;
    at[0] = value.blue;
    at[1] = value.green;
    at[2] = value.red;
    at[3] = value.alpha;
}
