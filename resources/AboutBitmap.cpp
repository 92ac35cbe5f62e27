/*
 * Paints the about box's picture in memory and returns it as an uncompressed 24-bit bitmap without
 * a file header. The layers go onto one canvas of float colours from back to front: sky, stars,
 * the pale version band, then the title. Light may add up past 255 on the canvas, and is cut to a
 * byte only when the rows are written out. Nothing depends on time or outside input, so the same
 * constants and title give the same picture.
 */
#include "AboutBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "ByteWriter.h"
#include "ModuleIdentity.h"

namespace {

constexpr uint32_t infoHeaderSize = 40;
constexpr uint16_t bitsPerPixel = 24;
constexpr uint32_t uncompressed = 0;
// 72 / 0.0254 is 2834.6, rounded up.
constexpr uint32_t pixelsPerMetre = 2835;  // 72 dots per inch
constexpr int starCount = 1200;

struct Colour {
    float red, green, blue;
};

class Canvas {
public:
    Canvas() : pixels_(static_cast<size_t>(aboutBitmapWidth) * aboutBitmapHeight, Colour{0, 0, 0}) {}

    // Unchecked: callers keep x and y inside the bitmap, as add and fill do by clipping first.
    Colour& at(int x, int y) { return pixels_[static_cast<size_t>(y) * aboutBitmapWidth + x]; }

    // Adds light to what is there, so overlapping stars brighten each other; points off the canvas
    // are dropped, which lets a star's glow cross the edge.
    void add(int x, int y, Colour light, float amount)
    {
        if (x < 0 || y < 0 || x >= aboutBitmapWidth || y >= aboutBitmapHeight)
            return;
        Colour& pixel = at(x, y);
        pixel.red += light.red * amount;
        pixel.green += light.green * amount;
        pixel.blue += light.blue * amount;
    }

    // Replaces the colour instead of adding to it. Right and bottom are exclusive, so neighbouring
    // rectangles can share an edge value without overlapping.
    void fill(int left, int top, int right, int bottom, Colour colour)
    {
        for (int y = std::max(top, 0); y < std::min(bottom, aboutBitmapHeight); ++y)
            for (int x = std::max(left, 0); x < std::min(right, aboutBitmapWidth); ++x)
                at(x, y) = colour;
    }

private:
    std::vector<Colour> pixels_;
};

// A fixed sequence, so that every build makes the same picture.
class StarRandom {
public:
    float next()
    {
        // A xorshift step: it never reaches zero from a nonzero state, and from zero it would
        // never leave it, so the seed must not be 0.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        // The top 24 bits fit a float exactly, so the result is at least 0 and always below 1;
        // paintStars relies on that when it picks a tint.
        return static_cast<float>(state_ >> 8) / static_cast<float>(1 << 24);
    }

private:
    uint32_t state_ = 0x5EED1E55;
};

void paintSky(Canvas& canvas)
{
    // Deep blue fading to black, with two faint clouds of glowing gas.
    struct Cloud {
        float x, y, radius;
        Colour colour;
    };
    const Cloud clouds[] = {
        {150, 300, 140, {40, 12, 52}},
        {470, 90, 170, {8, 34, 48}},
    };
    for (int y = 0; y < aboutBitmapHeight; ++y) {
        float depth = static_cast<float>(y) / aboutBitmapHeight;
        for (int x = 0; x < aboutBitmapWidth; ++x) {
            // The base runs from (10, 14, 40) in the top row towards (6, 8, 22) at the bottom.
            Colour sky{6 + 4 * (1 - depth), 8 + 6 * (1 - depth), 22 + 18 * (1 - depth)};
            for (const Cloud& cloud : clouds) {
                float dx = (x - cloud.x) / cloud.radius, dy = (y - cloud.y) / cloud.radius;
                // The glow is 1 at the cloud's centre and about 0.37 one radius away; it has no
                // hard edge.
                float glow = std::exp(-(dx * dx + dy * dy));
                sky.red += cloud.colour.red * glow;
                sky.green += cloud.colour.green * glow;
                sky.blue += cloud.colour.blue * glow;
            }
            canvas.at(x, y) = sky;
        }
    }
}

void paintStars(Canvas& canvas)
{
    // Most stars faint, a few bright ones with a wider glow; colours from
    // hot blue-white to cool orange.
    const Colour tints[] = {{200, 215, 255}, {255, 250, 240}, {255, 230, 190}, {255, 200, 150}};
    StarRandom random;
    for (int i = 0; i < starCount; ++i) {
        // Each star takes four draws in a fixed order: x, y, brightness, tint. Adding, dropping or
        // reordering a draw changes every star after it.
        float x = random.next() * aboutBitmapWidth;
        float y = random.next() * aboutBitmapHeight;
        // The fifth power pushes most draws towards zero: 0.5 becomes about 0.03, while 0.9 still
        // gives 0.59.
        float brightness = std::pow(random.next(), 5.0f);
        Colour tint = tints[static_cast<int>(random.next() * std::size(tints))];
        float sigma = 0.5f + 1.8f * brightness;
        // Three sigmas out the profile has dropped to about 0.01, so the cut does not show. The
        // reach runs from 2 pixels for the faintest star to 7 for the brightest.
        int reach = static_cast<int>(std::ceil(3 * sigma));
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                int px = static_cast<int>(x) + dx, py = static_cast<int>(y) + dy;
                // Measured from the pixel's centre to the star's unrounded position, so stars
                // between pixels spread their light unevenly, as they should.
                float rx = px + 0.5f - x, ry = py + 0.5f - y;
                float profile = std::exp(-(rx * rx + ry * ry) / (2 * sigma * sigma));
                canvas.add(px, py, tint, (0.15f + 0.85f * brightness) * profile * 1.4f);
            }
    }
}

// Five columns by seven rows for the letters of the name, '#' lit.
struct Glyph {
    char letter;
    const char* rows[7];
};

const Glyph glyphs[] = {
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
    {'y', {".....", ".....", "#...#", "#...#", ".####", "....#", ".###."}},
    {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'t', {"..#..", "..#..", "#####", "..#..", "..#..", "..#.#", "...#."}},
};

// Null for a character without a glyph. The title then shows a gap there, so a new letter in the
// name needs a row in the table.
const Glyph* glyphFor(char letter)
{
    for (const Glyph& glyph : glyphs)
        if (glyph.letter == letter)
            return &glyph;
    return nullptr;  // a space
}

void paintTitle(Canvas& canvas, std::string_view title)
{
    constexpr int scale = 7;
    constexpr int advance = 6 * scale;
    constexpr int top = 110;
    const Colour ink{255, 244, 214};
    // The last letter has no gap after it: two letters take 2 * 42 - 7 = 77 pixels, which is 35 +
    // 7 + 35.
    int width = static_cast<int>(title.size()) * advance - scale;
    int left = (aboutBitmapWidth - width) / 2;
    for (size_t i = 0; i < title.size(); ++i) {
        const Glyph* glyph = glyphFor(title[i]);
        if (glyph == nullptr)
            continue;
        int x0 = left + static_cast<int>(i) * advance;
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 5; ++column)
                if (glyph->rows[row][column] == '#')
                    canvas.fill(x0 + column * scale, top + row * scale, x0 + (column + 1) * scale,
                                top + (row + 1) * scale, ink);
    }
}

uint8_t channel(float value)
{
    // Clamped before the cast, since a sum such as 300 would otherwise wrap to 44 and turn a
    // bright star's core dark.
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
}

}  // namespace

std::vector<uint8_t> aboutBitmapBytes()
{
    Canvas canvas;
    paintSky(canvas);
    paintStars(canvas);
    // Pale, so that the version text in the drawer's default black reads.
    canvas.fill(0, versionBandTop, aboutBitmapWidth, versionBandBottom, {226, 230, 238});
    paintTitle(canvas, moduleDisplayName);

    // Rows are rounded up to a multiple of four bytes: five pixels would be 15 bytes, stored as
    // 16. The padding after each row below must agree with this figure, which sets the image size
    // in the header.
    const uint32_t rowBytes = (aboutBitmapWidth * 3 + 3) / 4 * 4;
    ByteWriter bitmap;
    bitmap.u32(infoHeaderSize);
    bitmap.u32(aboutBitmapWidth);
    bitmap.u32(aboutBitmapHeight);  // positive: rows bottom-up
    bitmap.u16(1);                  // planes
    bitmap.u16(bitsPerPixel);
    bitmap.u32(uncompressed);
    bitmap.u32(rowBytes * aboutBitmapHeight);
    bitmap.u32(pixelsPerMetre);
    bitmap.u32(pixelsPerMetre);
    bitmap.u32(0);  // colours used: none, there is no palette
    bitmap.u32(0);  // important colours: all
    // The canvas counts rows from the top, the bitmap from the bottom, so the last row goes first.
    for (int y = aboutBitmapHeight - 1; y >= 0; --y) {
        for (int x = 0; x < aboutBitmapWidth; ++x) {
            const Colour& pixel = canvas.at(x, y);
            // Bitmap pixels are stored blue first.
            bitmap.u8(channel(pixel.blue));
            bitmap.u8(channel(pixel.green));
            bitmap.u8(channel(pixel.red));
        }
        bitmap.padTo(4);
    }
    return bitmap.bytes();
}
