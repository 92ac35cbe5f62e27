// The record the host keeps for the module between calls, in a host handle
// whose value lives in the data word: the live plug-in object and the
// dialog choices that persist from one import to the next.
#pragma once

#include <cstdint>

class FitsFormatPlugin;

struct PersistentOptions {
    FitsFormatPlugin* plugin;
    uint8_t showPreview;
    uint8_t markWhiteClip;
    uint8_t markBlackClip;
    uint8_t markUndefined;
    uint8_t histogramLinear;
};

inline constexpr PersistentOptions initialPersistentOptions = {nullptr, 1, 1, 1, 1, 0};
