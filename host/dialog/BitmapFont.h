// The dialog manager's one font: 5 x 9 pixel glyphs of printable ASCII,
// seven rows above the baseline and two below, in cells 6 pixels wide.
// Other characters show as '?'.
#pragma once

#include <cstdint>
#include <string_view>

struct BitmapFont {
    static constexpr int32_t advance = 6;
    static constexpr int32_t glyphWidth = 5;
    static constexpr int32_t glyphHeight = 9;
    static constexpr int32_t lineHeight = 11;

    // The glyph's glyphHeight rows, top first; bit 4 is the left column.
    static const uint8_t* glyph(char character);
    static int32_t textWidth(std::string_view text);
};
