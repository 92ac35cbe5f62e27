// The functions that compress a plane's dynamic range before the black and
// white levels map it to output. The values are also the positions in the
// dialog's list of functions.
#pragma once

#include <cstdint>

enum class StretchFunction : int32_t {
    Linear = 0,   // the sample itself
    Log = 1,      // log10(sample + a)
    Sqrt = 2,     // sqrt(sample + a)
    SqrtLog = 3,  // sqrt(log10(sample + a))
    LogLog = 4,   // log10(log10(sample + a))
};
