// The dialog's choices that persist from one import to the next, each 0 or 1.
#pragma once

#include <cstdint>

struct DialogChoices {
    uint8_t showPreview;
    uint8_t markWhiteClip;
    uint8_t markBlackClip;
    uint8_t markUndefined;
    uint8_t histogramLinear;
};
