// The histogram pass with mean and standard deviation over the defined
// samples, the levels derived from them, and the value of one pixel for the
// readout.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "FitsImage.h"
#include "SampleFormat.h"

namespace {

constexpr double noValue = std::numeric_limits<double>::quiet_NaN();

// Undoes a stretch function and its a on a level: the sample that they map
// onto the level.
double toSample(double level, StretchFunction function, double a)
{
    switch (function) {
    case StretchFunction::Log:
        return std::pow(10.0, level) - a;
    case StretchFunction::Sqrt:
        return level * level - a;
    case StretchFunction::SqrtLog:
        return std::pow(10.0, level * level) - a;
    case StretchFunction::LogLog:
        return std::pow(10.0, std::pow(10.0, level)) - a;
    default:
        return level;
    }
}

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

}  // namespace

void FitsImage::computeHistogram(Histogram& histogram, int32_t binCount, HistogramRequest request,
                                 const HistogramOptions& options, RowProgress progress)
{
    // Undefined stretch results are NaN, so that they stay out like
    // undefined samples.
    const StretchOperation stretch = selectStretch(false, noValue);

    double low = 0.0;
    double high = 0.0;
    if (options.useDataRange) {
        computeRange(true);
        dataRange(low, high);
    } else {
        typeRange(low, high);
    }

    const int32_t bins = std::max(binCount, 0);
    if (histogram.bins.size() < static_cast<size_t>(bins))
        histogram.bins.resize(static_cast<size_t>(bins));
    histogram.binCount = binCount;
    histogram.low = low;
    histogram.high = high;
    std::fill_n(histogram.bins.begin(), bins, 0.0);

    histogram.spreadPending = false;
    countBins(histogram, stretch, request.stretched, progress);
    if (request.setLevels) {
        // Levels that carry over do not need the standard deviation: the
        // render that follows can measure it on its way through the rows.
        const bool carried = carryLevels(histogram, stretch);
        if (request.spreadLater && request.stretched && carried && !request.firstLevels) {
            histogram.spreadPending = true;
        } else {
            std::vector<double> rowShares;
            std::vector<uint8_t> measured;
            measureSpread(histogram, stretch, request.stretched, rowShares, measured);
            if (request.firstLevels || !carried)
                defaultLevels(histogram);
        }
    }

    histogram.displayReady = false;
    histogram.rawCounts = true;
}

void FitsImage::countBins(Histogram& histogram, StretchOperation stretch, bool stretched, RowProgress progress)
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
    const int32_t width = current_.width;
    const int32_t height = current_.height;
    const double pixelTotal = static_cast<double>(width) * height;
    const RowChunks chunks = rowChunks();
    const size_t tallyStride = static_cast<size_t>(bins) + 1;
    std::vector<uint32_t> tallies(static_cast<size_t>(chunks.threads) * tallyLanes * tallyStride);
    std::vector<int64_t> definedByWorker(static_cast<size_t>(chunks.threads));
    std::vector<double> rowShares(static_cast<size_t>(std::max(height, 0)));
    double scaledMean = 0.0;
    forEachRowChunk(
        chunks, chunks.chunks,
        [&](int32_t worker, int32_t, int32_t first, int32_t end, double* values) {
            uint32_t* tally = tallies.data() + static_cast<size_t>(worker) * tallyLanes * tallyStride;
            int64_t defined = 0;
            for (int32_t row = first; row < end; ++row) {
                stretchedRow(stretch, stretched, row, values);
                const int8_t* flags = rowFlags(row);
                double rowSum = 0.0;
                for (int32_t x = 0; x < width; ++x) {
                    const double value = values[x];
                    const bool isDefined = isDefinedSample(flags[x], value);
                    // The sum never holds -0, so adding +0 leaves it as it is.
                    rowSum += isDefined ? value : 0.0;
                    defined += isDefined;
                    const int32_t slot = isDefined ? binIndex.slotOf(value) : bins;
                    ++tally[static_cast<size_t>(x % tallyLanes) * tallyStride + static_cast<size_t>(slot)];
                }
                rowShares[static_cast<size_t>(row)] = rowSum / pixelTotal;
            }
            definedByWorker[static_cast<size_t>(worker)] += defined;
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
    histogram.mean = scaledMean * toDefinedFactor(defined);
}

double FitsImage::toDefinedFactor(int64_t defined) const
{
    const double pixelTotal = static_cast<double>(current_.width) * current_.height;
    return defined > 0 ? pixelTotal / static_cast<double>(defined) : noValue;
}

double FitsImage::spreadShare(int32_t row, const double* values, double mean) const
{
    const int32_t width = current_.width;
    const int8_t* flags = rowFlags(row);
    double rowSum = 0.0;
    for (int32_t x = 0; x < width; ++x) {
        const double deviation = mean - values[x];
        rowSum += isDefinedSample(flags[x], values[x]) ? deviation * deviation : 0.0;
    }
    return rowSum / (static_cast<double>(width) * current_.height);
}

void FitsImage::measureSpread(Histogram& histogram, StretchOperation stretch, bool stretched,
                              std::vector<double>& rowShares, const std::vector<uint8_t>& measured)
{
    const int32_t height = current_.height;
    const double mean = histogram.mean;
    const size_t rows = static_cast<size_t>(std::max(height, 0));
    rowShares.resize(rows);
    const RowChunks chunks = rowChunks();
    double scaledVariance = 0.0;
    forEachRowChunk(
        chunks, chunks.chunks,
        [&](int32_t, int32_t, int32_t first, int32_t end, double* values) {
            for (int32_t row = first; row < end; ++row) {
                if (!measured.empty() && measured[static_cast<size_t>(row)] != 0)
                    continue;
                stretchedRow(stretch, stretched, row, values);
                rowShares[static_cast<size_t>(row)] = spreadShare(row, values, mean);
            }
        },
        [&](int32_t, int32_t first, int32_t end) {
            for (int32_t row = first; row < end; ++row)
                scaledVariance += rowShares[static_cast<size_t>(row)];
            return true;
        });
    histogram.stdDev = std::sqrt(scaledVariance * toDefinedFactor(histogram.definedCount));
    histogram.spreadPending = false;
}

void FitsImage::completeSpread(Histogram& histogram)
{
    if (!histogram.spreadPending)
        return;
    std::vector<double> rowShares;
    std::vector<uint8_t> measured;
    measureSpread(histogram, selectStretch(false, noValue), true, rowShares, measured);
}

bool FitsImage::carryLevels(Histogram& histogram, StretchOperation stretch)
{
    // The levels follow a change of function or of a: back to samples
    // through the function and a they are in, then through the current
    // ones. Without a change they stay exactly as they are.
    double levels[2] = {histogram.blackLevel, histogram.whiteLevel};
    if (histogram.levelsFunction != stretchFunction || histogram.levelsA != stretchA) {
        levels[0] = toSample(levels[0], histogram.levelsFunction, histogram.levelsA);
        levels[1] = toSample(levels[1], histogram.levelsFunction, histogram.levelsA);
        (this->*stretch)(levels, 2);
    }
    histogram.levelsFunction = stretchFunction;
    histogram.levelsA = stretchA;
    // Levels that cross, or that have no value (undefined under the
    // current function, or left by a plane without defined samples),
    // give way to the defaults.
    const bool usable = levels[0] <= levels[1];
    if (usable) {
        histogram.blackLevel = levels[0];
        histogram.whiteLevel = levels[1];
    }
    return usable;
}

void FitsImage::defaultLevels(Histogram& histogram)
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

double FitsImage::pixelValue(int32_t x, int32_t y)
{
    // A position off the picture has no pixel to read.
    if (pixels_ == nullptr || x < 0 || x >= current_.width || y < 0 || y >= current_.height)
        return std::numeric_limits<double>::quiet_NaN();
    // Display rows run top-down, FITS rows bottom-up.
    const int32_t row = current_.height - y - 1;
    const int64_t index = x + static_cast<int64_t>(row) * current_.width;
    if (rowFlags(row)[x] != 0)
        return std::numeric_limits<double>::quiet_NaN();
    double value = 0.0;
    convertRow(&value, index, 1);
    (this->*selectStretch(false, 0.0))(&value, 1);
    return value;
}
