/*
 * Turns drawing requests made in a rectangle's own coordinates into pixels of the target image.
 * Lines and glyphs end in plot, which shifts each pixel by area_'s corner and tests it against
 * clip_; filled rectangles and images are cut to clip_ once and then written straight to the
 * target. clip_ is fixed at construction as the reach cut to the image, so no write lands outside
 * the image.
 */
#include "Drawer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "BitmapFont.h"

namespace {

LumoRect intersect(const LumoRect& a, const LumoRect& b)
{
    // Rectangles that do not overlap give left >= right or top >= bottom. Such a result needs no
    // special case: the tests and loops against clip_ then admit no pixel.
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

}  // namespace

Drawer::Drawer(DialogImage& target, const LumoRect& area, Pixel background) : Drawer(target, area, area, background)
{
}

Drawer::Drawer(DialogImage& target, const LumoRect& area, const LumoRect& reach, Pixel background)
    : target_(target), area_(area), clip_(intersect(reach, target.bounds())), background_(background)
{
}

LumoRect Drawer::bounds() const
{
    return {0, 0, area_.right - area_.left, area_.bottom - area_.top};
}

void Drawer::plot(int32_t x, int32_t y, Pixel value)
{
    // Widened before the shift, so that an x near the int32_t limit cannot wrap round into the
    // clip.
    int64_t targetX = static_cast<int64_t>(x) + area_.left;
    int64_t targetY = static_cast<int64_t>(y) + area_.top;
    if (targetX < clip_.left || targetX >= clip_.right || targetY < clip_.top || targetY >= clip_.bottom)
        return;
    target_.setPixel(static_cast<int32_t>(targetX), static_cast<int32_t>(targetY), value);
}

void Drawer::fillRect(const LumoRect& rect, Pixel value)
{
    // Work in 64 bits: the module's rectangles may lie anywhere.
    int64_t left = std::max<int64_t>(static_cast<int64_t>(rect.left) + area_.left, clip_.left);
    int64_t top = std::max<int64_t>(static_cast<int64_t>(rect.top) + area_.top, clip_.top);
    int64_t right = std::min<int64_t>(static_cast<int64_t>(rect.right) + area_.left, clip_.right);
    int64_t bottom = std::min<int64_t>(static_cast<int64_t>(rect.bottom) + area_.top, clip_.bottom);
    // An empty or inverted rectangle leaves right <= left or bottom <= top here and paints
    // nothing.
    for (int64_t y = top; y < bottom; ++y)
        for (int64_t x = left; x < right; ++x)
            target_.setPixel(static_cast<int32_t>(x), static_cast<int32_t>(y), value);
}

void Drawer::drawLine(LumoPoint from, LumoPoint to, Pixel value)
{
    // Cut the line to the clip first (Liang-Barsky), so that a far-off end
    // point costs nothing; a line that lies inside is drawn unchanged.
    double minX = static_cast<double>(clip_.left) - area_.left;
    // The clip's far edges are exclusive while a line includes its end points, hence the 1 taken
    // off for the last drawable column and row.
    double maxX = static_cast<double>(clip_.right) - area_.left - 1;
    double minY = static_cast<double>(clip_.top) - area_.top;
    double maxY = static_cast<double>(clip_.bottom) - area_.top - 1;
    double x0 = from.x;
    double y0 = from.y;
    double dx = static_cast<double>(to.x) - from.x;
    double dy = static_cast<double>(to.y) - from.y;
    double enter = 0.0;
    double leave = 1.0;
    // A position on the line is t, 0 at from and 1 at to. For the left, right, top and bottom
    // sides in turn, towards is how fast the line heads out across the side and room how far from
    // lies inside it, negative when outside.
    const double towards[4] = {-dx, dx, -dy, dy};
    const double room[4] = {x0 - minX, maxX - x0, y0 - minY, maxY - y0};
    for (int side = 0; side < 4; ++side) {
        if (towards[side] == 0.0) {
            // A line parallel to this side is either wholly outside it or not limited by it;
            // dividing would fail on the zero.
            if (room[side] < 0.0)
                return;
            continue;
        }
        // From x = -10 to x = 30 with minX 0, the left side has towards -40 and room -10, so t is
        // 0.25: the line enters there, at -10 + 0.25 * 40 = 0.
        double t = room[side] / towards[side];
        if (towards[side] < 0.0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
    }
    if (enter > leave)
        return;
    auto at = [&](double t, LumoPoint end) {
        if (t == 0.0 || t == 1.0)
            return end;
        return LumoPoint{static_cast<int32_t>(std::lround(x0 + t * dx)), static_cast<int32_t>(std::lround(y0 + t * dy))};
    };
    LumoPoint start = at(enter, from);
    LumoPoint finish = at(leave, to);

    // Bresenham between the cut end points.
    int32_t x = start.x;
    int32_t y = start.y;
    int32_t stepsX = std::abs(finish.x - start.x);
    int32_t stepsY = -std::abs(finish.y - start.y);
    int32_t stepX = start.x < finish.x ? 1 : -1;
    int32_t stepY = start.y < finish.y ? 1 : -1;
    // The balance between the axes. From (0, 0) to (3, 1) it starts at 3 - 1 = 2 and the pixels
    // are (0, 0), (1, 0), (2, 1), (3, 1). Both tests below use the same doubled value, so one pass
    // may step on both axes.
    int32_t error = stepsX + stepsY;
    for (;;) {
        plot(x, y, value);
        if (x == finish.x && y == finish.y)
            break;
        int32_t twice = 2 * error;
        if (twice >= stepsY) {
            error += stepsY;
            x += stepX;
        }
        if (twice <= stepsX) {
            error += stepsX;
            y += stepY;
        }
    }
}

void Drawer::drawText(std::string_view text, LumoPoint at, Pixel value)
{
    int32_t x = at.x;
    int32_t y = at.y;
    for (char character : text) {
        if (character == '\n') {
            x = at.x;
            y += BitmapFont::lineHeight;
            continue;
        }
        const uint8_t* rows = BitmapFont::glyph(character);
        // Bit 4 of a row is its leftmost column. Clear bits are skipped, so what lies behind the
        // text stays visible.
        for (int32_t row = 0; row < BitmapFont::glyphHeight; ++row)
            for (int32_t column = 0; column < BitmapFont::glyphWidth; ++column)
                if (rows[row] & (0x10 >> column))
                    plot(x + column, y + row, value);
        x += BitmapFont::advance;
    }
}

void Drawer::drawImage(const DialogImage& image, LumoPoint at)
{
    int64_t left = static_cast<int64_t>(at.x) + area_.left;
    int64_t top = static_cast<int64_t>(at.y) + area_.top;
    // The overlap is found in target coordinates; taking left and top off again gives the image's
    // own pixel. An image placed 5 pixels left of the clip is thus read from its column 5.
    int64_t fromX = std::max<int64_t>(clip_.left, left);
    int64_t toX = std::min<int64_t>(clip_.right, left + image.width());
    int64_t fromY = std::max<int64_t>(clip_.top, top);
    int64_t toY = std::min<int64_t>(clip_.bottom, top + image.height());
    for (int64_t y = fromY; y < toY; ++y)
        for (int64_t x = fromX; x < toX; ++x)
            target_.setPixel(static_cast<int32_t>(x), static_cast<int32_t>(y),
                             image.pixel(static_cast<int32_t>(x - left), static_cast<int32_t>(y - top)));
}
