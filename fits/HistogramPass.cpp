#include "HistogramPass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "RowChunks.h"
#include "SampleFormat.h"

namespace {

constexpr double noValue = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// The bins are centred on low + i * width. Only a value from low to high
// has a bin, which it finds by its distance from low in bin widths, rounded
// half up; high itself lies at index count, past the last bin. Written
// without branches on the value: on noisy data they would go either way.
class BinIndex {
public:
    BinIndex(double low, double high, double width, int32_t count)
        : low_(low), high_(high), width_(width), count_(count), usable_(width > 0.0)
    {
    }

    // The bin of a value, or count (a slot past the bins) when it has none.
    int32_t slotOf(double value) const
    {
        const bool inside = usable_ && value >= low_ && value <= high_;
        // The distance can exceed the largest double: divide first then.
        const double distance = value - low_;
        const double spread = std::isfinite(distance) ? distance / width_ : value / width_ - low_ / width_;
        // A value outside, or any value where the bins have no width (a
        // plane of one value), has no bin: 0 stands in for its distance, so
        // that only a number from 0 to count is converted to an integer.
        const double widths = inside ? spread : 0.0;
        // roundHalfUp as arithmetic: widths lies from 0 to count here.
        const double truncated = static_cast<double>(static_cast<int32_t>(widths));
        const double up = truncated + static_cast<double>(truncated < widths);
        const double index = up - static_cast<double>(!(up - widths <= 0.5));
        const bool inRange = inside && index < count_;
        return inRange ? static_cast<int32_t>(index) : count_;
    }

private:
    double low_;
    double high_;
    double width_;
    int32_t count_;
    bool usable_;
};

// Tallies kept side by side, so that runs of one bin do not wait on each
// other's increments; summed, as integers, into the bins.
constexpr int32_t tallyLanes = 4;

// The factor that makes the defined samples the divisor of a sum divided
// by the pixel count; NaN without a defined sample.
double toDefinedFactor(const PlaneView& plane, int64_t defined)
{
    const double pixelTotal = static_cast<double>(plane.width) * plane.height;
    return defined > 0 ? pixelTotal / static_cast<double>(defined) : noValue;
}

// The sample that the function and the a the levels are in map onto a level.
double levelSample(const Histogram& histogram, double level)
{
    const StretchFunctionRow* function = findStretchFunction(histogram.levelsFunction);
    return function != nullptr ? sampleAtLevel(*function, histogram.levelsA, level) : level;
}

}  // namespace

void countBins(const PlaneView& plane, const Stretch* stretch, Histogram& histogram, RowProgress progress)
{
    // The range of doubles is wider than the largest double: divide first
    // then. A plane of one value has no width, and its bins stay empty.
    const int32_t bins = std::max(histogram.binCount, 0);
    const double low = histogram.low;
    const double high = histogram.high;
    double binWidth = 0.0;
    if (bins > 0) {
        binWidth = std::fabs((high - low) / bins);
        if (!std::isfinite(binWidth))
            binWidth = std::fabs(high / bins - low / bins);
    }
    const BinIndex binIndex(low, high, binWidth, bins);

    // Each row's sum is divided by the pixel count as the row comes, so that
    // sums of large values stay in range; the factor toDefined then makes
    // the defined samples the divisor. With every sample defined it is 1.
    // Workers leave each row's share in rowShares; the shares are added in
    // row order, as one thread would.
    const int32_t width = plane.width;
    const int32_t height = plane.height;
    const double pixelTotal = static_cast<double>(width) * height;
    const RowChunks chunks = RowChunks::of(plane);
    const size_t tallyStride = static_cast<size_t>(bins) + 1;
    std::vector<uint32_t> tallies(static_cast<size_t>(chunks.threads) * tallyLanes * tallyStride);
    std::vector<int64_t> definedByWorker(static_cast<size_t>(chunks.threads));
    // The extremes of the defined values bound the mean, which rounding can
    // step past: on a plane of one value they make it that value exactly,
    // and its deviation exactly 0. Extremes do not depend on the order.
    std::vector<double> lowestByWorker(static_cast<size_t>(chunks.threads), infinity);
    std::vector<double> highestByWorker(static_cast<size_t>(chunks.threads), -infinity);
    std::vector<double> rowShares(static_cast<size_t>(std::max(height, 0)));
    double scaledMean = 0.0;
    forEachRowChunk(
        plane, chunks, chunks.chunks,
        [&](int32_t worker, int32_t, int32_t first, int32_t end, double* values) {
            // What each sample reads, copied into the worker's own frame:
            // the originals lie where the calling thread writes as it
            // finishes chunks, and the tallies' stores would fetch them anew.
            const int32_t count = width;
            const int32_t none = bins;
            const size_t stride = tallyStride;
            const BinIndex index = binIndex;
            uint32_t* tally = tallies.data() + static_cast<size_t>(worker) * tallyLanes * stride;
            int64_t defined = 0;
            double lowest = lowestByWorker[static_cast<size_t>(worker)];
            double highest = highestByWorker[static_cast<size_t>(worker)];
            for (int32_t row = first; row < end; ++row) {
                plane.readRow(row, stretch, values);
                const int8_t* flags = plane.rowFlags(row);
                double rowSum = 0.0;
                for (int32_t x = 0; x < count; ++x) {
                    const double value = values[x];
                    const bool isDefined = isDefinedSample(flags[x], value);
                    // The sum never holds -0, so adding +0 leaves it as it is.
                    rowSum += isDefined ? value : 0.0;
                    defined += isDefined;
                    lowest = std::min(lowest, isDefined ? value : infinity);
                    highest = std::max(highest, isDefined ? value : -infinity);
                    const int32_t slot = isDefined ? index.slotOf(value) : none;
                    ++tally[static_cast<size_t>(x % tallyLanes) * stride + static_cast<size_t>(slot)];
                }
                rowShares[static_cast<size_t>(row)] = rowSum / pixelTotal;
            }
            definedByWorker[static_cast<size_t>(worker)] += defined;
            lowestByWorker[static_cast<size_t>(worker)] = lowest;
            highestByWorker[static_cast<size_t>(worker)] = highest;
        },
        [&](int32_t, int32_t first, int32_t end) {
            for (int32_t row = first; row < end; ++row) {
                scaledMean += rowShares[static_cast<size_t>(row)];
                if (progress != nullptr)
                    progress(row, height);
            }
            return true;
        });
    int64_t defined = 0;
    for (int64_t count : definedByWorker)
        defined += count;
    for (size_t lane = 0; lane < tallies.size() / tallyStride; ++lane)
        for (int32_t bin = 0; bin < bins; ++bin)
            histogram.bins[static_cast<size_t>(bin)] += static_cast<double>(tallies[lane * tallyStride + bin]);
    histogram.definedCount = defined;
    const double lowest = *std::min_element(lowestByWorker.begin(), lowestByWorker.end());
    const double highest = *std::max_element(highestByWorker.begin(), highestByWorker.end());
    const double mean = scaledMean * toDefinedFactor(plane, defined);
    histogram.mean = defined > 0 ? std::min(std::max(mean, lowest), highest) : mean;
}

double spreadShare(const PlaneView& plane, int32_t row, const double* values, double mean)
{
    const int32_t width = plane.width;
    const int8_t* flags = plane.rowFlags(row);
    double rowSum = 0.0;
    for (int32_t x = 0; x < width; ++x) {
        const double deviation = mean - values[x];
        rowSum += isDefinedSample(flags[x], values[x]) ? deviation * deviation : 0.0;
    }
    return rowSum / (static_cast<double>(width) * plane.height);
}

void measureSpread(const PlaneView& plane, const Stretch* stretch, Histogram& histogram, SpreadShares& rows)
{
    const double mean = histogram.mean;
    std::vector<double>& rowShares = rows.shares;
    const std::vector<uint8_t>& measured = rows.measured;
    rowShares.resize(static_cast<size_t>(std::max(plane.height, 0)));
    const RowChunks chunks = RowChunks::of(plane);
    double scaledVariance = 0.0;
    forEachRowChunk(
        plane, chunks, chunks.chunks,
        [&](int32_t, int32_t, int32_t first, int32_t end, double* values) {
            for (int32_t row = first; row < end; ++row) {
                if (!measured.empty() && measured[static_cast<size_t>(row)] != 0)
                    continue;
                plane.readRow(row, stretch, values);
                rowShares[static_cast<size_t>(row)] = spreadShare(plane, row, values, mean);
            }
        },
        [&](int32_t, int32_t first, int32_t end) {
            for (int32_t row = first; row < end; ++row)
                scaledVariance += rowShares[static_cast<size_t>(row)];
            return true;
        });
    histogram.stdDev = std::sqrt(scaledVariance * toDefinedFactor(plane, histogram.definedCount));
    histogram.spreadPending = false;
}

bool carryLevels(Histogram& histogram, const Stretch& stretch)
{
    // The levels follow a change of function or of a: back to samples
    // through the function and a they are in, then through the current
    // ones. Without a change they stay exactly as they are.
    const StretchFunction function = stretch.function().id;
    double levels[2] = {histogram.blackLevel, histogram.whiteLevel};
    if (histogram.levelsFunction != function || histogram.levelsA != stretch.a()) {
        levels[0] = levelSample(histogram, levels[0]);
        levels[1] = levelSample(histogram, levels[1]);
        stretch.apply(levels, 2);
        // A level the new function has no value for starts from 0, the
        // other one kept.
        for (double& level : levels)
            if (std::isnan(level))
                level = 0.0;
    }
    histogram.levelsFunction = function;
    histogram.levelsA = stretch.a();
    // Levels that cross, or that have no value (left by a plane without
    // defined samples), give way to the defaults.
    const bool usable = levels[0] <= levels[1];
    if (usable) {
        histogram.blackLevel = levels[0];
        histogram.whiteLevel = levels[1];
    }
    return usable;
}

void defaultLevels(Histogram& histogram)
{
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
