// The histogram and statistics of a plane, in stretched units, and the
// choices a histogram pass is made with. The dialog owns the records; the
// image fills them.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "StretchFunction.h"

struct Histogram {
    std::vector<double> bins;  // counts after a pass, display heights after the display pass; empty until the first pass
    double low = 0.0;
    double high = 0.0;
    int32_t binCount = 0;  // bins in use
    double blackLevel = 0.0;
    double whiteLevel = 0.0;
    // The function and the a that the two levels are in the units of.
    StretchFunction levelsFunction = StretchFunction::Linear;
    double levelsA = 0.0;
    // Over the defined samples of the last pass; NaN when it had none.
    double mean = 0.0;
    double stdDev = 0.0;
    int64_t definedCount = 0;  // the samples the last pass found defined
    bool spreadPending = false;  // stdDev is left to the render that follows the pass
    int32_t peakBin = 0;
    double yScale = 1.0;
    bool displayReady = false;
    bool rawCounts = false;
    int32_t decades = 0;
    double axisTop = 0.0;  // the count at the top of the y axis; 0 without counts
    std::vector<int32_t> ticks;
    int32_t tickCount = 0;
};

// Flags of one histogram pass, in the byte order the dialog hands them over.
struct HistogramRequest {
    bool stretched = false;    // bin the stretched values rather than the samples
    bool setLevels = false;    // compute the standard deviation and derive levels
    bool firstLevels = false;  // levels at mean -/+ standard deviation, whatever they were
    bool previewOn = false;    // read only by the dialog's progress strip
};

// When a pass that sets levels measures the standard deviation: in the pass
// itself, or, for levels that carry over, in the render or completeSpread
// that follows, which stretches the rows anyway.
enum class SpreadTiming { withPass, withRender };

struct HistogramOptions {
    bool useDataRange = false;  // span the plane's data range instead of its type's range
    bool logScale = false;      // the display's y axis
};

// ceil(x), without the library call for the values a histogram bins:
// below 2^31 in magnitude, truncation toward zero is exact and one short
// for a positive fraction (only the sign of a zero result can differ).
inline double ceiling(double x)
{
    if (!(std::fabs(x) < 2147483648.0))
        return std::ceil(x);
    const double truncated = static_cast<double>(static_cast<int32_t>(x));
    return truncated < x ? truncated + 1.0 : truncated;
}

// ceil(x) when ceil(x) - x <= 0.5, else ceil(x) - 1: 2.5 gives 3, -2.5 gives -2.
inline double roundHalfUp(double x)
{
    double up = ceiling(x);
    return up - x <= 0.5 ? up : up - 1.0;
}
