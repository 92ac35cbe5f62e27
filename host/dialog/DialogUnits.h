// Dialog units to pixels, for the dialogs' font: 1.5 pixels across and
// 1.625 down per unit. Edges are converted, truncating, so that adjacent
// items stay adjacent and an item's size follows from its two edges.
#pragma once

#include <cstdint>

// The stand-in's screen, on which dialogs open centred. No dialog's window
// is larger: a window is an image in memory, and one a module file asks
// for is made only when the screen could show it.
inline constexpr int32_t screenWidth = 1920;
inline constexpr int32_t screenHeight = 1080;

inline int32_t unitsToPixelsAcross(int32_t units)
{
    return units * 3 / 2;
}

inline int32_t unitsToPixelsDown(int32_t units)
{
    return units * 13 / 8;
}
