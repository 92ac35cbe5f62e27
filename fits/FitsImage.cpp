#include "FitsImage.h"

#include <cstdint>
#include <cstring>
#include <memory>

#include "CheckedImage.h"
#include "SampleFormat.h"
#include "StructureCheck.h"
#include "SuiteRef.h"

namespace {

// The host's picture sizes are signed 16-bit fields.
constexpr int64_t largestHostSide = INT16_MAX;
constexpr int minimumAxes = 2;
constexpr int maximumAxes = 4;
constexpr int32_t doubleBitpix = -64;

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
    if (fitsFile_.isOpen())
        close();
    if (path == nullptr || owner == nullptr)
        return false;
    owner_ = owner;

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
