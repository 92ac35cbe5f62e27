// Dialog units to pixels, for the dialogs' font: 1.5 pixels across and
// 1.625 down per unit. Edges are converted, truncating, so that adjacent
// items stay adjacent and an item's size follows from its two edges.
#pragma once

#include <cstdint>

inline int32_t unitsToPixelsAcross(int32_t units)
{
    return units * 3 / 2;
}

inline int32_t unitsToPixelsDown(int32_t units)
{
    return units * 13 / 8;
}
