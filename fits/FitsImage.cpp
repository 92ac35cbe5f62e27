#include "FitsImage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>

#include "CheckedImage.h"
#include "HostProtocol.h"
#include "ImageHost.h"
#include "SampleFormat.h"
#include "StructureCheck.h"
#include "SuiteRef.h"
#include "TransferPass.h"
#include "WorkerThreads.h"

namespace {

// The host's picture sizes are signed 16-bit fields.
constexpr int64_t largestHostSide = INT16_MAX;
constexpr int minimumAxes = 2;
constexpr int maximumAxes = 4;
constexpr int32_t doubleBitpix = -64;

constexpr double noValue = std::numeric_limits<double>::quiet_NaN();
constexpr double largest8BitOutput = 255.0;
constexpr double largest16BitOutput = 65535.0;
// The host presets its transparency field to this when it takes a transparency plane.
constexpr int32_t hostAcceptsTransparency = -1;

// Whether an image of these axes can be shown: every axis that makes up a
// plane or counts the planes is non-empty, the plane fits the host, and a
// fourth axis, when there is one, holds a single cube.
bool isShowable(int naxis, const int64_t (&axes)[4])
{
    const int64_t width = axes[0];
    const int64_t height = axes[1];
    const int64_t planes = naxis >= 3 ? axes[2] : 1;
    if (width < 1 || height < 1 || planes < 1)
        return false;
    if (width > largestHostSide || height > largestHostSide || planes > INT32_MAX)
        return false;
    return naxis < 4 || axes[3] == 1;
}

// A header that scales its samples is read as doubles, so that CFITSIO's
// BSCALE/BZERO scaling lands in the plane. A keyword card without a value
// leaves the image unscaled.
int32_t effectiveBitpix(FitsFile& file, int32_t bitpix)
{
    return file.scaling() == FitsFile::Scaling::scaled ? doubleBitpix : bitpix;
}

}  // namespace

bool FitsImage::open(const char* path, ImageHost* owner)
{
    close();
    if (path == nullptr || owner == nullptr)
        return false;
    owner_ = owner;
    threads_ = WorkerThreads::count();

    // CFITSIO sees only what the module has read of the file first, which
    // is opened once.
    auto checked = std::make_unique<CheckedImage>(path);
    switch (checkStructure(*checked)) {
    case StructureVerdict::sound:
        break;
    case StructureVerdict::notFits:
        fitsFile_.refuse(FitsFile::notFitsStatus);
        return false;
    case StructureVerdict::damaged:
        damaged_ = true;
        return false;
    }

    int hduCount = 0;
    if (!fitsFile_.open(std::move(checked)) || !fitsFile_.hduCount(hduCount) || hduCount <= 0)
        return false;

    catalogue_.reserve(static_cast<size_t>(hduCount));
    for (int hdu = 1; hdu <= hduCount; ++hdu) {
        bool isImage = false;
        if (!fitsFile_.moveTo(hdu, isImage))
            checkFitsStatus(fitsFile_.status());
        if (!isImage)
            continue;
        // A failed count leaves the status set, so the next move raises it.
        int naxis = 0;
        if (!fitsFile_.axisCount(naxis) || naxis < minimumAxes || naxis > maximumAxes)
            continue;
        int bitpix = 0;
        int64_t axes[4] = {};
        if (!fitsFile_.imageParams(bitpix, naxis, axes))
            checkFitsStatus(fitsFile_.status());
        if (!isShowable(naxis, axes))
            continue;
        bitpix = effectiveBitpix(fitsFile_, bitpix);
        if (findSampleFormat(bitpix) == nullptr)
            continue;
        catalogue_.emplace_back(static_cast<int32_t>(axes[0]), static_cast<int32_t>(axes[1]),
                                static_cast<int32_t>(naxis >= 3 ? axes[2] : 1), hdu, bitpix);
    }
    return !catalogue_.empty();
}

void FitsImage::close()
{
    // An image that was never opened has no captions of its own; the
    // progress suite may then be an import's under way.
    if (owner_ != nullptr)
        progressSuite.release();
    catalogue_.clear();
    pixelBlock_.release();
    pixels_ = nullptr;
    nullFlags_ = nullptr;
    current_ = LoadedImage();
    fitsFile_.close();
    owner_ = nullptr;
    outputDepth = 0;
    damaged_ = false;
    stretchA = 0.0;
}

bool FitsImage::getImageEntry(int32_t index, ImageEntry& entry) const
{
    if (index < 0 || index >= imageCount())
        return false;
    entry.assign(catalogue_[static_cast<size_t>(index)]);
    return true;
}

void FitsImage::showProgressCaption(const char* text)
{
    if (!progressSuite.isAvailable() || !zstringSuite.isAvailable())
        return;
    ZString caption = nullptr;
    if (zstringSuite->makeFromText(text, static_cast<uint32_t>(std::strlen(text)), &caption) == 0)
        progressSuite->setTaskText(caption);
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

PlaneView FitsImage::view() const
{
    PlaneView plane;
    plane.pixels = pixels_;
    plane.nullFlags = nullFlags_;
    plane.hasNulls = current_.hasNulls;
    plane.format = findSampleFormat(current_.bitpix);
    plane.width = current_.width;
    plane.height = current_.height;
    plane.threads = threads_;
    return plane;
}

const StretchFunctionRow& FitsImage::functionRow() const
{
    const StretchFunctionRow* row = findStretchFunction(stretchFunction);
    if (row == nullptr)
        throw static_cast<int>(resultGeneralFailure);
    return *row;
}

Stretch FitsImage::selectStretch(bool applyLevels, double undefinedResult) const
{
    const StretchFunctionRow& function = functionRow();
    const double largestOutput = outputDepth == 8 ? largest8BitOutput : largest16BitOutput;
    const LevelMap levels =
        applyLevels ? LevelMap::forLevels(blackLevel, whiteLevel, largestOutput) : LevelMap::identity();
    return Stretch(function, stretchA, levels, undefinedResult);
}

void FitsImage::computeRange(bool stretched)
{
    rangePass(stretched, nullptr);
}

void FitsImage::rangePass(bool stretched, FlagSpanProc flagSpan)
{
    const PlaneView plane = view();
    PlaneRange range = rawRange_;
    if (stretched) {
        // Undefined stretch results are NaN, so that they stay out like
        // undefined samples.
        range = stretchedRange(plane, selectStretch(false, noValue), rawRange_);
    } else {
        const UnflaggedSamples unflagged = {pixels_, nullFlags_, flagSpan};
        bool anyFlagged = false;
        range = samplesRange(plane, flagSpan != nullptr ? &unflagged : nullptr, anyFlagged);
        if (flagSpan != nullptr)
            current_.hasNulls = anyFlagged;
        rawRange_ = range;
    }
    current_.minimum = range.minimum;
    current_.maximum = range.maximum;
    current_.definedCount = range.defined;
}

void FitsImage::computeHistogram(Histogram& histogram, int32_t binCount, HistogramRequest request,
                                 const HistogramOptions& options, RowProgress progress, SpreadTiming spread)
{
    // Undefined stretch results are NaN, so that they stay out like
    // undefined samples.
    const Stretch stretch = selectStretch(false, noValue);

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
    const PlaneView plane = view();
    const Stretch* values = request.stretched ? &stretch : nullptr;
    countBins(plane, values, histogram, progress);
    if (request.setLevels) {
        // Levels that carry over do not need the standard deviation: the
        // render that follows can measure it on its way through the rows.
        const bool carried = carryLevels(histogram, stretch);
        if (spread == SpreadTiming::withRender && request.stretched && carried && !request.firstLevels) {
            histogram.spreadPending = true;
        } else {
            SpreadShares rows;
            measureSpread(plane, values, histogram, rows);
            if (request.firstLevels || !carried)
                defaultLevels(histogram);
        }
    }

    histogram.displayReady = false;
    histogram.rawCounts = true;
}

void FitsImage::completeSpread(Histogram& histogram)
{
    if (!histogram.spreadPending)
        return;
    const Stretch stretch = selectStretch(false, noValue);
    SpreadShares rows;
    measureSpread(view(), &stretch, histogram, rows);
}

double FitsImage::pixelValue(int32_t x, int32_t y)
{
    // A position off the picture has no pixel to read.
    if (pixels_ == nullptr || x < 0 || x >= current_.width || y < 0 || y >= current_.height)
        return noValue;
    // Display rows run top-down, FITS rows bottom-up.
    const int32_t row = current_.height - y - 1;
    const int64_t index = x + static_cast<int64_t>(row) * current_.width;
    if (view().rowFlags(row)[x] != 0)
        return noValue;
    double value = 0.0;
    convertRow(&value, index, 1);
    selectStretch(false, 0.0).apply(&value, 1);
    return value;
}

void FitsImage::renderPreview(const PreviewPixels& picture, bool markWhiteClip, bool markUndefined,
                              bool markBlackClip, PreviewProgress progress, Histogram& spread)
{
    // The preview maps the levels to 0..255, whatever depth the user chose
    // for the delivery, and shows undefined results as undefined.
    const Stretch levelled(functionRow(), stretchA, LevelMap::forLevels(blackLevel, whiteLevel, largest8BitOutput),
                           noValue);
    renderPlanePreview(view(), levelled, PixelColours(markWhiteClip, markUndefined, markBlackClip), picture, progress,
                       spread);
}

int32_t FitsImage::outputPlaneCount() const
{
    return current_.hasNulls && owner_->hostParams()->transparencyIndex == hostAcceptsTransparency ? 2 : 1;
}

int16_t FitsImage::transferToHost(NullValueMode nullValueMode)
{
    showProgressCaption("Transfering image from memory into Tessary...");
    const Stretch stretch = selectStretch(true, 0.0);
    if (pixels_ == nullptr)
        return 0;
    const bool withTransparency = nullValueMode == nullsTransparent && outputPlaneCount() == 2;
    return deliverPlane(view(), stretch, outputDepth, withTransparency, *owner_->hostParams(),
                        owner_->hostCapabilities());
}
