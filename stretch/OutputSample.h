// The conversion of a levelled value into an output sample of 8 or 16 bits.
#pragma once

#include <limits>

// Clamps to the sample's range and truncates toward zero. Only NaN is
// undefined, and becomes 0 without reaching the conversion; a value that
// overflowed is clamped like any other.
template <typename Sample>
Sample toOutputSample(double value)
{
    constexpr double largest = std::numeric_limits<Sample>::max();
    if (!(value > 0.0))
        return 0;
    if (value >= largest)
        return std::numeric_limits<Sample>::max();
    return static_cast<Sample>(value);
}
