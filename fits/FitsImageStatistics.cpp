// The histogram pass with mean and standard deviation, the levels derived
// from them, and the value of one pixel for the readout.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "FitsImage.h"

namespace {

// Undoes a stretch function on a level, leaving a in place: the level in
// image + a units.
double toImageUnits(double level, StretchFunction function)
{
    switch (function) {
    case StretchFunction::Log:
        return std::pow(10.0, level);
    case StretchFunction::Sqrt:
        return level * level;
    case StretchFunction::SqrtLog:
        return std::pow(10.0, level * level);
    case StretchFunction::LogLog:
        return std::pow(10.0, std::pow(10.0, level));
    default:
        return level;
    }
}

}  // namespace

void FitsImage::computeHistogram(Histogram& histogram, int32_t binCount, HistogramRequest request,
                                 const HistogramOptions& options, RowProgress progress)
{
    const StretchOperation stretch = selectStretch(false, 0.0);

    double low = 0.0;
    double high = 0.0;
    if (options.useDataRange) {
        computeRange(true);
        dataRange(low, high);
    } else {
        typeRange(low, high);
    }

    if (binCount > 0 && histogram.bins.size() < static_cast<size_t>(binCount))
        histogram.bins.resize(static_cast<size_t>(binCount));
    histogram.binCount = binCount;

    // The range of doubles is wider than the largest double: divide first then.
    double binWidth = std::fabs((high - low) / binCount);
    if (!std::isfinite(binWidth))
        binWidth = std::fabs(high / binCount - low / binCount);
    if (!(binWidth > 0.0))
        return;

    histogram.low = low;
    histogram.high = high;
    std::fill_n(histogram.bins.begin(), binCount, 0.0);

    // Every mean and variance term is divided by the full pixel count,
    // whether or not the pixel contributed.
    const double pixelTotal = static_cast<double>(current_.width) * current_.height;
    double mean = 0.0;
    forEachRow(stretch, request.stretched, [&](int32_t row, const double* values, int64_t) {
        double rowSum = 0.0;
        for (int32_t x = 0; x < current_.width; ++x) {
            const double value = values[x];
            if (std::isfinite(value))
                rowSum += value;
            // Measured from low, so a value below low counts in its mirror
            // bin; NaN and far values fail the test before any conversion.
            const double bin = roundHalfUp(std::fabs(value - low) / binWidth);
            if (bin < binCount)
                histogram.bins[static_cast<size_t>(bin)] += 1.0;
        }
        mean += rowSum / pixelTotal;
        if (progress != nullptr)
            progress(row, current_.height);
        return true;
    });
    histogram.mean = mean;

    if (request.setLevels) {
        double variance = 0.0;
        forEachRow(stretch, request.stretched, [&](int32_t, const double* values, int64_t) {
            double rowSum = 0.0;
            for (int32_t x = 0; x < current_.width; ++x)
                if (std::isfinite(values[x]))
                    rowSum += (mean - values[x]) * (mean - values[x]);
            variance += rowSum / pixelTotal;
            return true;
        });
        histogram.stdDev = std::sqrt(variance);

        // The levels follow a change of function: back to image + a units,
        // then through the current function.
        double levels[2] = {toImageUnits(histogram.blackLevel, histogram.levelsFunction),
                            toImageUnits(histogram.whiteLevel, histogram.levelsFunction)};
        (this->*stretch)(levels, 2);
        const bool inverted = levels[0] > levels[1];
        if (!inverted) {
            histogram.blackLevel = levels[0];
            histogram.whiteLevel = levels[1];
        }
        histogram.levelsFunction = stretchFunction;

        if (request.firstLevels || inverted) {
            histogram.blackLevel = histogram.mean - histogram.stdDev;
            histogram.whiteLevel = histogram.mean + histogram.stdDev;
            if (histogram.blackLevel < histogram.low)
                histogram.blackLevel = histogram.low;
            if (histogram.blackLevel > histogram.high)
                histogram.blackLevel = histogram.high;
            if (histogram.whiteLevel > histogram.high)
                histogram.whiteLevel = histogram.high;
            if (histogram.whiteLevel < histogram.low)
                histogram.whiteLevel = histogram.low;
        }
    }

    histogram.displayReady = false;
    histogram.rawCounts = true;
}

double FitsImage::pixelValue(int32_t x, int32_t y)
{
    // A position off the picture has no pixel to read.
    if (pixels_ == nullptr || x < 0 || x >= current_.width || y < 0 || y >= current_.height)
        return std::numeric_limits<double>::quiet_NaN();
    // Display rows run top-down, FITS rows bottom-up.
    const int64_t index = x + static_cast<int64_t>(current_.height - y - 1) * current_.width;
    if (nullFlags_[index] != 0)
        return std::numeric_limits<double>::quiet_NaN();
    double value = 0.0;
    convertRow(&value, index, 1);
    (this->*selectStretch(false, 0.0))(&value, 1);
    return value;
}
