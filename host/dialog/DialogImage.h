// An image of the dialog manager: 32-bit pixels, rows top-down, each pixel
// the bytes blue, green, red and alpha. Rows are padded to a multiple of
// 16 bytes, so that code which assumes unpadded rows shows up in tests.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "LumoSuites.h"

struct LumoImageRecord {};

class Drawer;

// A colour as it is stored in a pixel.
struct Pixel {
    uint8_t blue = 0;
    uint8_t green = 0;
    uint8_t red = 0;
    uint8_t alpha = 255;

    constexpr bool operator==(const Pixel& other) const
    {
        return blue == other.blue && green == other.green && red == other.red && alpha == other.alpha;
    }
    constexpr bool operator!=(const Pixel& other) const { return !(*this == other); }
};

constexpr Pixel rgb(uint8_t red, uint8_t green, uint8_t blue)
{
    return Pixel{blue, green, red, 255};
}

class DialogImage : public LumoImageRecord {
public:
    // Every pixel starts as transparent black. Throws std::bad_alloc when
    // the pixels cannot be had, also for a negative size.
    DialogImage(int32_t width, int32_t height);
    ~DialogImage();
    DialogImage(const DialogImage&) = delete;
    DialogImage& operator=(const DialogImage&) = delete;

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    int32_t rowBytes() const { return rowBytes_; }
    LumoRect bounds() const { return {0, 0, width_, height_}; }

    // Never null, also for an image without pixels.
    uint8_t* bytes() { return bytes_.data(); }
    Pixel pixel(int32_t x, int32_t y) const;
    void setPixel(int32_t x, int32_t y, Pixel value);

    // Open pixel accesses; the pixels stay where they are in any case.
    int pixelAccessDepth = 0;
    // The drawer between beginDrawing and endDrawing, else null.
    std::unique_ptr<Drawer> drawer;

private:
    int32_t width_;
    int32_t height_;
    int32_t rowBytes_;
    std::vector<uint8_t> bytes_;
};
