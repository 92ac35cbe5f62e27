// Loading one plane into a host buffer, and reading it back as doubles.
#include <cfloat>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "FitsImage.h"
#include "ImageHost.h"
#include "SampleFormat.h"

namespace {

// Where CFITSIO flags a floating-point sample it stores a tiny stand-in
// value (its FLOATNULLVALUE or DOUBLENULLVALUE), which every pass would take
// for a sample near 0. The plane holds NaN there instead: no value at all.
template <typename Sample>
void storeNaNAtNulls(void* pixels, const int8_t* nullFlags, int64_t count)
{
    Sample* samples = static_cast<Sample*>(pixels);
    for (int64_t i = 0; i < count; ++i)
        if (nullFlags[i] != 0)
            samples[i] = std::numeric_limits<Sample>::quiet_NaN();
}

}  // namespace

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
    if (!fitsFile_.moveTo(entry.hdu, isImage) || !fitsFile_.readLastSample(plane, entry.width, entry.height))
        return lastStatus();

    holdPlaneBlock(entry);
    outputDepth = current_.bitpix == 8 ? 8 : 16;

    bool anyNull = false;
    const SampleFormat* format = findSampleFormat(current_.bitpix);
    if (!fitsFile_.readPlane(format->fitsDatatype, plane, pixelCount(), pixels_, nullFlags_, anyNull))
        return lastStatus();
    if (anyNull && current_.bitpix == -32)
        storeNaNAtNulls<float>(pixels_, nullFlags_, pixelCount());
    else if (anyNull && current_.bitpix == -64)
        storeNaNAtNulls<double>(pixels_, nullFlags_, pixelCount());
    current_.loadedPlane = plane;
    current_.hasNulls = anyNull;
    computeRange(false);
    blackLevel = current_.minimum;
    whiteLevel = current_.maximum;
    loadedIndex_ = index;
    return 0;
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

void FitsImage::computeRange(bool stretched)
{
    double minimum = DBL_MAX;
    double maximum = -DBL_MAX;
    int64_t defined = 0;
    // Undefined stretch results are NaN, so that they stay out like undefined samples.
    const StretchOperation stretch = selectStretch(false, std::numeric_limits<double>::quiet_NaN());
    if (!stretched) {
        // The raw range needs no doubles: one pass over the samples as they are.
        if (pixels_ != nullptr)
            defined = findSampleFormat(current_.bitpix)->widenRange(pixels_, nullFlags_, pixelCount(), minimum, maximum);
    } else {
        const int32_t width = current_.width;
        forEachRow(stretch, true, [&](int32_t, const double* values, int64_t start) {
            const int8_t* flags = nullFlags_ + start;
            double low = minimum;
            double high = maximum;
            for (int32_t x = 0; x < width; ++x) {
                if (!isDefinedSample(flags[x], values[x]))
                    continue;
                low = values[x] < low ? values[x] : low;
                high = values[x] > high ? values[x] : high;
                ++defined;
            }
            minimum = low;
            maximum = high;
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
