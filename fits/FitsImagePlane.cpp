// Loading one plane into a host buffer, and reading it back as doubles.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include "FitsImage.h"
#include "ImageHost.h"
#include "SampleFormat.h"

int32_t FitsImage::loadPlane(int32_t index, int32_t plane)
{
    if (current_.loadedPlane != 0 && index == loadedIndex_ && plane == current_.loadedPlane)
        return 0;

    showProgressCaption("Reading FITS file into memory...");

    const ImageEntry& entry = catalogue_.at(static_cast<size_t>(index));
    // A header can promise more data than the file holds. Reading the
    // plane's last sample first costs one record and spares a block for
    // data that is not there. Every CFITSIO failure ends the load here,
    // with the file's status.
    bool isImage = false;
    bool plain = false;
    if (!fitsFile_.moveTo(entry.hdu, isImage) || !readsPlainSamples(entry, plain) ||
        !fitsFile_.readLastSample(plane, entry.width, entry.height, !plain))
        return lastStatus();
    holdPlaneBlock(entry);
    outputDepth = current_.bitpix == 8 ? 8 : 16;

    bool anyNull = false;
    const SampleFormat* format = findSampleFormat(current_.bitpix);
    if (!fitsFile_.readPlane(format->fitsDatatype, plane, pixelCount(), pixels_, plain ? nullptr : nullFlags_,
                             anyNull))
        return lastStatus();
    // Rows without an undefined sample share the first row's flags.
    if (plain)
        std::fill_n(nullFlags_, current_.width, int8_t{0});
    current_.loadedPlane = plane;
    current_.hasNulls = anyNull;
    rangePass(false, plain ? format->flagSpecials : format->settleNulls);
    blackLevel = current_.minimum;
    whiteLevel = current_.maximum;
    loadedIndex_ = index;
    return 0;
}

bool FitsImage::readsPlainSamples(const ImageEntry& entry, bool& plain)
{
    // The samples as stored, neither tile-compressed nor scaled, and for
    // integers without a BLANK value: what CFITSIO's test per sample would
    // find, the range pass finds with every thread. So it does for the
    // tiles of a compressed image without a null value, which CFITSIO does
    // not test.
    plain = false;
    bool compressed = false;
    if (!fitsFile_.isCompressedImage(compressed))
        return false;
    if (compressed) {
        plain = !fitsFile_.compressedTilesFlagNulls();
        return true;
    }
    double blank = 0.0;
    const bool floating = entry.bitpix < 0;
    plain = fitsFile_.scaling() == FitsFile::Scaling::none &&
            (floating || fitsFile_.readDoubleKey("BLANK", blank) == FitsFile::KeyValue::missing);
    return true;
}

const int8_t* FitsImage::rowFlags(int32_t row) const
{
    return current_.hasNulls ? nullFlags_ + static_cast<int64_t>(row) * current_.width : nullFlags_;
}

void FitsImage::holdPlaneBlock(const ImageEntry& entry)
{
    if (!pixelBlock_.isHeld()) {
        current_.assign(entry);
        allocatePlaneBlock();
    } else if (entry.hdu != current_.hdu) {
        // Another image of the same size and type fits the block it replaces.
        const bool sameShape =
            entry.bitpix == current_.bitpix && entry.width == current_.width && entry.height == current_.height;
        current_.assign(entry);
        if (!sameShape)
            allocatePlaneBlock();
    }
}

void FitsImage::allocatePlaneBlock()
{
    // The old block goes first, so two planes are never held at once.
    pixelBlock_.release();
    pixels_ = nullptr;
    nullFlags_ = nullptr;

    const uint64_t count = static_cast<uint64_t>(pixelCount());
    const uint64_t sampleBytes = static_cast<uint64_t>(findSampleFormat(current_.bitpix)->bytes) * count;
    pixelBlock_.allocate(*owner_, sampleBytes + count);
    pixels_ = pixelBlock_.address();
    nullFlags_ = static_cast<int8_t*>(pixels_) + sampleBytes;
}

int64_t FitsImage::pixelCount() const
{
    return static_cast<int64_t>(current_.width) * current_.height;
}

void FitsImage::convertRow(double* values, int64_t start, int32_t count) const
{
    // A request that strays outside the plane would read foreign memory.
    if (pixels_ == nullptr || start < 0 || count < 0 || start > pixelCount() - count)
        throw std::out_of_range("convertRow outside the loaded plane");
    findSampleFormat(current_.bitpix)->convert(pixels_, start, count, values);
}

void FitsImage::stretchedRow(StretchOperation stretch, bool stretched, int32_t row, double* values)
{
    const int32_t width = current_.width;
    findSampleFormat(current_.bitpix)->convert(pixels_, static_cast<int64_t>(row) * width, width, values);
    if (stretched)
        (this->*stretch)(values, width);
}

FitsImage::RowChunks FitsImage::rowChunks(int32_t mostRows) const
{
    const int32_t height = std::max(current_.height, 1);
    const int32_t threads = std::min(WorkerThreads::count(), height);
    const int32_t rowsPerChunk = std::clamp(WorkerThreads::chunkRows(height, threads), 1, std::max(mostRows, 1));
    return {threads, rowsPerChunk, (current_.height + rowsPerChunk - 1) / rowsPerChunk};
}

namespace {

// Samples per chunk of the raw range pass: a multiple of the range lanes.
constexpr int64_t rangeChunkSamples = int64_t{1} << 18;
static_assert(rangeChunkSamples % RangeLanes::count == 0);

// The range of one chunk of rows; of equal values the first one seen.
struct ChunkRange {
    double low = DBL_MAX;
    double high = -DBL_MAX;
    int64_t defined = 0;
};

}  // namespace

int64_t FitsImage::stretchedRangeAtExtremes(StretchOperation stretch, double& minimum, double& maximum)
{
    // The samples whose stretched value is defined are those in the
    // function's domain with a finite sum; the function rises there, so the
    // stretched range is the function at their extremes. One cheap pass
    // finds them, and only two values are stretched.
    const StretchDomain domain = domainOf(stretchFunction);
    // Linear does not add a.
    const double a = stretchFunction == StretchFunction::Linear ? 0.0 : stretchA;
    // The range is the function at the extremes of the `defined` samples,
    // or none (-1) when an extreme stretches to no number.
    const auto stretchedEnds = [&](double low, double high, int64_t defined) -> int64_t {
        double ends[2] = {low, high};
        (this->*stretch)(ends, 2);
        if (!std::isfinite(ends[0]) || !std::isfinite(ends[1]))
            return -1;
        minimum = ends[0];
        maximum = ends[1];
        return defined;
    };
    // When the samples' own extremes lie in the domain, every defined
    // sample does, and no pass is needed at all.
    if (rawDefined_ > 0 && std::isfinite(rawMinimum_ + a) && std::isfinite(rawMaximum_ + a) &&
        domain.contains(rawMinimum_ + a))
        return stretchedEnds(rawMinimum_, rawMaximum_, rawDefined_);
    const RowChunks chunks = rowChunks();
    std::vector<ChunkRange> ranges(static_cast<size_t>(chunks.chunks));
    const int32_t width = current_.width;
    double low = DBL_MAX;
    double high = -DBL_MAX;
    int64_t defined = 0;
    forEachRowChunk(
        chunks, chunks.chunks,
        [&](int32_t, int32_t slot, int32_t first, int32_t end, double* values) {
            ChunkRange range;
            for (int32_t row = first; row < end; ++row) {
                stretchedRow(stretch, false, row, values);
                const int8_t* flags = rowFlags(row);
                for (int32_t x = 0; x < width; ++x) {
                    const double v = values[x];
                    const double t = v + a;
                    const bool inDomain = flags[x] == 0 && std::isfinite(t) && domain.contains(t);
                    range.low = inDomain && v < range.low ? v : range.low;
                    range.high = inDomain && v > range.high ? v : range.high;
                    range.defined += inDomain;
                }
            }
            ranges[static_cast<size_t>(slot)] = range;
        },
        [&](int32_t slot, int32_t, int32_t) {
            const ChunkRange& range = ranges[static_cast<size_t>(slot)];
            low = range.low < low ? range.low : low;
            high = range.high > high ? range.high : high;
            defined += range.defined;
            return true;
        });
    return defined == 0 ? 0 : stretchedEnds(low, high, defined);
}

void FitsImage::computeRange(bool stretched)
{
    rangePass(stretched, nullptr);
}

void FitsImage::rangePass(bool stretched, FlagSpanProc flagSpan)
{
    double minimum = DBL_MAX;
    double maximum = -DBL_MAX;
    int64_t defined = 0;
    // Undefined stretch results are NaN, so that they stay out like undefined samples.
    const StretchOperation stretch = selectStretch(false, std::numeric_limits<double>::quiet_NaN());
    if (pixels_ != nullptr && !stretched) {
        // The raw range needs no doubles: one pass over the samples as they
        // are, in spans whose lanes combine in order. The spans' slots live
        // here, as loading a plane takes no memory but the plane's.
        const int64_t count = pixelCount();
        const int32_t chunks = static_cast<int32_t>((count + rangeChunkSamples - 1) / rangeChunkSamples);
        const int32_t threads = WorkerThreads::count();
        const int32_t ahead = std::min(2 * threads, WorkerThreads::mostChunksAhead);
        const SampleFormat* format = findSampleFormat(current_.bitpix);
        std::array<RangeLanes, WorkerThreads::mostChunksAhead> spans;
        std::array<bool, WorkerThreads::mostChunksAhead> spanFlagged{};
        RangeLanes lanes;
        // A floating-point plane just read has its null flags settled here,
        // each span just before its range; integers without any undefined
        // sample need no flags at all.
        const int8_t* flags = current_.hasNulls || format->flagSpecials != nullptr ? nullFlags_ : nullptr;
        auto compute = [&](int32_t, int32_t chunk) {
            const int64_t start = chunk * rangeChunkSamples;
            const int64_t end = std::min(start + rangeChunkSamples, count);
            const size_t slot = static_cast<size_t>(chunk % ahead);
            RangeLanes& span = spans[slot];
            span = RangeLanes();
            spanFlagged[slot] = flagSpan != nullptr && flagSpan(pixels_, nullFlags_, start, end);
            format->widenRange(pixels_, flags, start, end, count, span);
        };
        bool anyFlagged = false;
        auto finish = [&](int32_t chunk) {
            const size_t slot = static_cast<size_t>(chunk % ahead);
            lanes.combine(spans[slot]);
            anyFlagged = anyFlagged || spanFlagged[slot];
            return true;
        };
        WorkerThreads::run(threads, chunks, ahead, compute, finish);
        if (flagSpan != nullptr)
            current_.hasNulls = anyFlagged;
        defined = lanes.fold(minimum, maximum);
        rawMinimum_ = minimum;
        rawMaximum_ = maximum;
        rawDefined_ = defined;
    } else if (pixels_ != nullptr) {
        defined = stretchedRangeAtExtremes(stretch, minimum, maximum);
    }
    // Should the function fail to rise somewhere, every value is stretched.
    if (defined < 0) {
        minimum = DBL_MAX;
        maximum = -DBL_MAX;
        defined = 0;
        const RowChunks chunks = rowChunks();
        std::vector<ChunkRange> ranges(static_cast<size_t>(chunks.chunks));
        const int32_t width = current_.width;
        forEachRowChunk(
            chunks, chunks.chunks,
            [&](int32_t, int32_t slot, int32_t first, int32_t end, double* values) {
                ChunkRange& range = ranges[static_cast<size_t>(slot)];
                for (int32_t row = first; row < end; ++row) {
                    stretchedRow(stretch, true, row, values);
                    const int8_t* flags = rowFlags(row);
                    for (int32_t x = 0; x < width; ++x) {
                        if (!isDefinedSample(flags[x], values[x]))
                            continue;
                        range.low = values[x] < range.low ? values[x] : range.low;
                        range.high = values[x] > range.high ? values[x] : range.high;
                        ++range.defined;
                    }
                }
            },
            [&](int32_t slot, int32_t, int32_t) {
                const ChunkRange& range = ranges[static_cast<size_t>(slot)];
                minimum = range.low < minimum ? range.low : minimum;
                maximum = range.high > maximum ? range.high : maximum;
                defined += range.defined;
                return true;
            });
    }
    // Without a defined sample there is no range, and the starting values
    // must not pass for one.
    current_.minimum = defined > 0 ? minimum : std::numeric_limits<double>::quiet_NaN();
    current_.maximum = defined > 0 ? maximum : std::numeric_limits<double>::quiet_NaN();
    current_.definedCount = defined;
}

void FitsImage::dimensions(int32_t& width, int32_t& height) const
{
    width = current_.width;
    height = current_.height;
}

int64_t FitsImage::definedSampleCount() const
{
    return current_.definedCount;
}

void FitsImage::dataRange(double& minimum, double& maximum) const
{
    minimum = current_.minimum;
    maximum = current_.maximum;
}

void FitsImage::typeRange(double& lowest, double& highest) const
{
    // Before the first load there is no sample type and no range.
    const SampleFormat* format = findSampleFormat(current_.bitpix);
    lowest = format != nullptr ? format->lowest : 0.0;
    highest = format != nullptr ? format->highest : 0.0;
}
