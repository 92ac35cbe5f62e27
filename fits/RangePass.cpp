#include "RangePass.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "RowChunks.h"
#include "WorkerThreads.h"

namespace {

// Samples per chunk of the raw range pass: a multiple of the range lanes.
constexpr int64_t rangeChunkSamples = int64_t{1} << 18;
static_assert(rangeChunkSamples % RangeLanes::count == 0);

constexpr PlaneRange noRange = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN(), 0};

// The one merge of every range strategy: each chunk widens the lanes of its
// own slot, at most `ahead` chunks before they are finished, and the calling
// thread combines them in chunk order, so that the range is what one pass
// would find, whatever the number of threads. The slots live here, as
// loading a plane takes no memory but the plane's.
class LaneMerge {
public:
    explicit LaneMerge(int32_t ahead) : ahead_(std::clamp(ahead, 1, WorkerThreads::mostChunksAhead)) {}

    int32_t ahead() const { return ahead_; }
    // The lanes of a chunk in slot, fresh.
    RangeLanes& start(int32_t slot)
    {
        RangeLanes& lanes = slots_[static_cast<size_t>(slot)];
        lanes = RangeLanes();
        return lanes;
    }
    bool finish(int32_t slot)
    {
        merged_.combine(slots_[static_cast<size_t>(slot)]);
        return true;
    }
    // Without a defined value there is no range, and the starting values
    // must not pass for one.
    PlaneRange range() const
    {
        double minimum = std::numeric_limits<double>::max();
        double maximum = -std::numeric_limits<double>::max();
        const int64_t defined = merged_.fold(minimum, maximum);
        return defined > 0 ? PlaneRange{minimum, maximum, defined} : noRange;
    }

private:
    int32_t ahead_;
    std::array<RangeLanes, WorkerThreads::mostChunksAhead> slots_;
    RangeLanes merged_;
};

// A row strategy's chunk: its own extremes and count, into lane 0.
struct RowRange {
    double low = std::numeric_limits<double>::max();
    double high = -std::numeric_limits<double>::max();
    int64_t defined = 0;

    void into(RangeLanes& lanes) const
    {
        lanes.low[0] = low;
        lanes.high[0] = high;
        lanes.defined[0] = defined;
    }
};

// The range of rowRange(row, values, range) over every row, each chunk of
// rows widening a range of its own, with no chunk kept from its turn. Each
// chunk runs a copy of rowRange in its worker's frame, so that what every
// sample reads lies apart from where the calling thread writes.
template <typename RowRangeOf>
PlaneRange overRows(const PlaneView& plane, RowRangeOf rowRange)
{
    const RowChunks chunks = RowChunks::of(plane);
    LaneMerge merge(chunks.chunks);
    forEachRowChunk(
        plane, chunks, merge.ahead(),
        [&](int32_t, int32_t slot, int32_t first, int32_t end, double* values) {
            const RowRangeOf rowRangeHere = rowRange;
            RowRange range;
            for (int32_t row = first; row < end; ++row)
                rowRangeHere(row, values, range);
            range.into(merge.start(slot));
        },
        [&](int32_t slot, int32_t, int32_t) { return merge.finish(slot); });
    return merge.range();
}

// The function at the extremes of the `defined` samples, or no range (-1
// defined) when an extreme stretches to no number.
PlaneRange stretchedEnds(const Stretch& stretch, double low, double high, int64_t defined)
{
    double ends[2] = {low, high};
    stretch.apply(ends, 2);
    if (!std::isfinite(ends[0]) || !std::isfinite(ends[1]))
        return {0.0, 0.0, -1};
    return {ends[0], ends[1], defined};
}

// The samples whose stretched value is defined are those in the function's
// domain with a finite sum; the function rises there, so the stretched
// range is the function at their extremes. One cheap pass finds them, and
// only two values are stretched; when the samples' own extremes lie in the
// domain, every defined sample does, and no pass is needed at all.
PlaneRange rangeAtExtremes(const PlaneView& plane, const Stretch& stretch, const PlaneRange& raw)
{
    const StretchDomain domain = stretch.function().domain;
    const double a = stretch.sampleOffset();
    if (raw.defined > 0 && std::isfinite(raw.minimum + a) && std::isfinite(raw.maximum + a) &&
        domain.contains(raw.minimum + a))
        return stretchedEnds(stretch, raw.minimum, raw.maximum, raw.defined);
    const int32_t width = plane.width;
    const PlaneRange inDomain = overRows(plane, [=, &plane](int32_t row, double* values, RowRange& range) {
        plane.readRow(row, nullptr, values);
        const int8_t* flags = plane.rowFlags(row);
        for (int32_t x = 0; x < width; ++x) {
            const double v = values[x];
            const double t = v + a;
            const bool isIn = flags[x] == 0 && std::isfinite(t) && domain.contains(t);
            range.low = isIn && v < range.low ? v : range.low;
            range.high = isIn && v > range.high ? v : range.high;
            range.defined += isIn;
        }
    });
    if (inDomain.defined == 0)
        return inDomain;
    return stretchedEnds(stretch, inDomain.minimum, inDomain.maximum, inDomain.defined);
}

}  // namespace

PlaneRange samplesRange(const PlaneView& plane, const UnflaggedSamples* unflagged, bool& anyFlagged)
{
    anyFlagged = false;
    if (plane.pixels == nullptr)
        return noRange;
    // No doubles: one pass over the samples as they are, in spans whose
    // lanes combine in order.
    const int64_t count = plane.pixelCount();
    const int32_t chunks = static_cast<int32_t>((count + rangeChunkSamples - 1) / rangeChunkSamples);
    const SampleFormat* format = plane.format;
    // Flags the plane holds for every sample: read ones, and those this
    // pass writes; integers without any undefined sample have none.
    const int8_t* flags = plane.hasNulls || format->flagSpecials != nullptr ? plane.nullFlags : nullptr;
    LaneMerge merge(2 * plane.threads);
    const int32_t ahead = merge.ahead();
    // Flagged spans are told apart from none by an OR, which any order gives alike.
    std::atomic<bool> flagged{false};
    auto compute = [&](int32_t, int32_t chunk) {
        const int64_t start = chunk * rangeChunkSamples;
        const int64_t end = std::min(start + rangeChunkSamples, count);
        RangeLanes& lanes = merge.start(chunk % ahead);
        if (unflagged != nullptr && unflagged->settle(unflagged->samples, unflagged->nullFlags, start, end))
            flagged.store(true, std::memory_order_relaxed);
        format->widenRange(plane.pixels, flags, start, end, count, lanes);
    };
    auto finish = [&](int32_t chunk) { return merge.finish(chunk % ahead); };
    WorkerThreads::run(plane.threads, chunks, ahead, compute, finish);
    anyFlagged = flagged.load(std::memory_order_relaxed);
    return merge.range();
}

PlaneRange stretchedRange(const PlaneView& plane, const Stretch& stretch, const PlaneRange& raw)
{
    if (plane.pixels == nullptr)
        return noRange;
    const PlaneRange range = rangeAtExtremes(plane, stretch, raw);
    if (range.defined >= 0)
        return range;
    // Should the function fail to rise somewhere, every value is stretched.
    const int32_t width = plane.width;
    return overRows(plane, [=, &plane, &stretch](int32_t row, double* values, RowRange& range) {
        plane.readRow(row, &stretch, values);
        const int8_t* flags = plane.rowFlags(row);
        for (int32_t x = 0; x < width; ++x) {
            if (!isDefinedSample(flags[x], values[x]))
                continue;
            range.low = values[x] < range.low ? values[x] : range.low;
            range.high = values[x] > range.high ? values[x] : range.high;
            ++range.defined;
        }
    });
}
