/*
 * Fixes at construction which colours undefined and clipped values get, so that write only picks a
 * stored pixel or builds a grey.
 */
#include "PixelColours.h"

namespace {

using Pixel = PixelColours::Pixel;
constexpr Pixel blackPixel{0, 0, 0, PixelColours::opaque};
constexpr Pixel whitePixel{255, 255, 255, PixelColours::opaque};
// The bytes run blue, green, red, so 255 in third place is red.
constexpr Pixel redPixel{0, 0, 255, PixelColours::opaque};
constexpr Pixel greenPixel{0, 255, 0, PixelColours::opaque};
constexpr Pixel bluePixel{255, 0, 0, PixelColours::opaque};

}  // namespace

PixelColours::PixelColours(bool markWhiteClip, bool markUndefined, bool markBlackClip)
        : undefined_(markUndefined ? redPixel : blackPixel), belowBlack_(markBlackClip ? bluePixel : blackPixel),
          aboveWhite_(markWhiteClip ? greenPixel : whitePixel)
{
}
