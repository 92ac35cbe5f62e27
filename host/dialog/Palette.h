// The colours behind the dialog manager's colour codes, and the few more
// its own drawing uses.
#pragma once

#include <cstdint>
#include <optional>

#include "DialogImage.h"
#include "LumoSuites.h"

namespace palette {

inline constexpr Pixel black = rgb(0, 0, 0);
inline constexpr Pixel white = rgb(255, 255, 255);
inline constexpr Pixel highlight = rgb(0, 120, 215);
inline constexpr Pixel highlightText = rgb(255, 255, 255);
inline constexpr Pixel light = rgb(227, 227, 227);
inline constexpr Pixel face = rgb(240, 240, 240);
inline constexpr Pixel shadow = rgb(160, 160, 160);
inline constexpr Pixel darkShadow = rgb(105, 105, 105);
inline constexpr Pixel caption = rgb(0, 84, 153);

// Empty for a code the dialog manager does not know.
inline std::optional<Pixel> forCode(int32_t code)
{
    switch (code) {
    case lumoColorBlack: return black;
    case lumoColorWhite: return white;
    case lumoColorHighlight: return highlight;
    case lumoColorHighlightText: return highlightText;
    case lumoColorLight: return light;
    case lumoColorFace: return face;
    case lumoColorShadow: return shadow;
    case lumoColorDarkShadow: return darkShadow;
    default: return std::nullopt;
    }
}

}  // namespace palette
