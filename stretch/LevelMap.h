// How a stretched value g becomes an output value between the black and the
// white level: (g - black) * M / (white - black) for the output maximum M,
// computed as g * scale + offset. The consumers clamp the result; only NaN
// means undefined, so a value that overflows is clipped like any other
// beyond the levels.
#pragma once

#include <limits>

// x rounded to a float, kept as a double; beyond the floats' range an
// infinity (a NaN stays NaN).
inline double heldAsFloat(double x)
{
    if (x > std::numeric_limits<float>::max())
        return std::numeric_limits<double>::infinity();
    if (x < -std::numeric_limits<float>::max())
        return -std::numeric_limits<double>::infinity();
    return static_cast<float>(x);
}

struct LevelMap {
    // Output values as they are: scale 1, offset 0.
    static LevelMap identity() { return {}; }
    static LevelMap forLevels(double black, double white, double largestOutput);

    double apply(double g) const
    {
        if (!threshold)
            return g * scale + offset;
        // The levels are held as floats: a value is compared with the level
        // at that precision, so that a value that is the level in the
        // dialog's terms stays at it however the level rounded. Written so
        // that a NaN stays NaN.
        const double held = heldAsFloat(g);
        return held < thresholdLevel ? belowThreshold : held >= thresholdLevel ? aboveThreshold : g;
    }

    double scale = 1.0;
    double offset = 0.0;
    // Equal levels are a threshold at the black level: below it black, at or
    // above it full scale, each one output step beyond its end, so that it
    // counts as clipped.
    bool threshold = false;
    double thresholdLevel = 0.0;  // as a float holds it
    double belowThreshold = 0.0;
    double aboveThreshold = 0.0;
};
