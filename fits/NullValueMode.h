// How the import delivers undefined pixels: black in the colour plane, or
// transparent through a second plane when the host takes one. The values
// are the plug-in object's own codes for the two choices.
#pragma once

#include <cstdint>

enum NullValueMode : int32_t {
    nullsBlack = 0,
    nullsTransparent = -1,
};
