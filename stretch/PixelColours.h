// The preview's colours: a value already levelled to 0..255 as a 32-bit
// pixel (blue, green, red, then 255), grey, or a mark's colour for an
// undefined or clipped value when that mark is on.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

class PixelColours {
public:
    struct Pixel {
        uint8_t blue;
        uint8_t green;
        uint8_t red;
        uint8_t last;
    };

    PixelColours(bool markWhiteClip, bool markUndefined, bool markBlackClip);

    void write(uint8_t* at, double value) const
    {
        Pixel pixel;
        // Only NaN is undefined: an infinity is a value that overflowed
        // beyond one of the levels.
        if (std::isnan(value)) {
            pixel = undefined_;
        } else if (value < 0.0) {
            pixel = belowBlack_;
        } else if (value > largestGrey) {
            pixel = aboveWhite_;
        } else {
            const uint8_t grey = static_cast<uint8_t>(value);
            pixel = {grey, grey, grey, opaque};
        }
        std::memcpy(at, &pixel, sizeof pixel);
    }

    static constexpr uint8_t opaque = 255;
    static constexpr double largestGrey = 255.0;

private:
    Pixel undefined_;
    Pixel belowBlack_;
    Pixel aboveWhite_;
};

static_assert(sizeof(PixelColours::Pixel) == 4);
