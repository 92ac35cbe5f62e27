// How a stretched value g becomes an output value between the black and the
// white level: (g - black) * M / (white - black) for the output maximum M,
// computed as g * scale + offset. The consumers clamp the result; only NaN
// means undefined, so a value that overflows is clipped like any other
// beyond the levels.
#pragma once

struct LevelMap {
    // Output values as they are: scale 1, offset 0.
    static LevelMap identity() { return {}; }
    static LevelMap forLevels(double black, double white, double largestOutput);

    double apply(double g) const
    {
        if (!threshold)
            return g * scale + offset;
        // Written so that a NaN stays NaN.
        return g < thresholdLevel ? belowThreshold : g >= thresholdLevel ? aboveThreshold : g;
    }

    double scale = 1.0;
    double offset = 0.0;
    // Equal levels are a threshold at the black level: below it black, at or
    // above it full scale, each one output step beyond its end, so that it
    // counts as clipped.
    bool threshold = false;
    double thresholdLevel = 0.0;
    double belowThreshold = 0.0;
    double aboveThreshold = 0.0;
};
