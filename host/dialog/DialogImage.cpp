#include "DialogImage.h"

#include <algorithm>

#include "Drawer.h"

namespace {

constexpr int32_t rowAlignment = 16;

int32_t paddedRowBytes(int32_t width)
{
    return (width * 4 + rowAlignment - 1) / rowAlignment * rowAlignment;
}

}  // namespace

DialogImage::DialogImage(int32_t width, int32_t height)
    : width_(width),
      height_(height),
      rowBytes_(paddedRowBytes(width)),
      bytes_(std::max<size_t>(1, static_cast<size_t>(rowBytes_) * static_cast<size_t>(height)), 0)
{
}

DialogImage::~DialogImage() = default;

Pixel DialogImage::pixel(int32_t x, int32_t y) const
{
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
