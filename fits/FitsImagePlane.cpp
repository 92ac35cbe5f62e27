// Loading one plane into a host buffer.
#include <algorithm>
#include <cstdint>
#include <limits>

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
