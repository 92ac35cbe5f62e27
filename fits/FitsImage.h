// The in-memory image of one import: the FITS file and the catalogue of its
// supported images, one plane in memory in its native sample type with a
// null flag per pixel, and the stretch and level settings. The passes over
// the plane (range, histogram, preview, transfer) are free functions of
// their own over a view of it, each given the stretch of its pass; the
// image hands them what they read.
#pragma once

#include <cstdint>
#include <vector>

#include "FitsFile.h"
#include "Histogram.h"
#include "HistogramPass.h"
#include "HostBuffer.h"
#include "ImageEntry.h"
#include "NullValueMode.h"
#include "PlaneView.h"
#include "PreviewPass.h"
#include "RangePass.h"
#include "SampleFormat.h"
#include "Stretch.h"
#include "StretchFunction.h"

class ImageHost;

class FitsImage {
public:
    FitsImage() = default;
    ~FitsImage() { close(); }
    FitsImage(const FitsImage&) = delete;
    FitsImage& operator=(const FitsImage&) = delete;

    // File and catalogue. Open starts afresh, whatever an earlier open
    // left, and reads the worker count the import's passes run on.
    bool open(const char* path, ImageHost* owner);
    void close();
    // The CFITSIO status of the file's first failure, 0 while there is none.
    int32_t lastStatus() const { return fitsFile_.status(); }
    // After open returned false: the file is FITS, but its structure could
    // not be trusted, so CFITSIO never saw it.
    bool isDamaged() const { return damaged_; }
    int32_t imageCount() const { return static_cast<int32_t>(catalogue_.size()); }
    bool getImageEntry(int32_t index, ImageEntry& entry) const;

    // The plane in memory. Answers 0, or the CFITSIO status when the plane
    // cannot be read; raises an ImportFailure of -108 when the host has no
    // block for it.
    int32_t loadPlane(int32_t index, int32_t plane);
    void convertRow(double* values, int64_t start, int32_t count) const;
    // The range, and the number, of the defined samples (stretched ones when
    // asked) of the plane. A plane without a defined sample has the range
    // NaN to NaN.
    void computeRange(bool stretched);
    void dimensions(int32_t& width, int32_t& height) const;
    void dataRange(double& minimum, double& maximum) const;
    int64_t definedSampleCount() const;
    void typeRange(double& lowest, double& highest) const;
    int32_t loadedImageIndex() const { return loadedIndex_; }
    int32_t loadedPlaneNumber() const { return current_.loadedPlane; }

    // Statistics. With SpreadTiming::withRender, levels that carry over
    // leave the standard deviation to the render or completeSpread that
    // follows.
    void computeHistogram(Histogram& histogram, int32_t binCount, HistogramRequest request,
                          const HistogramOptions& options, RowProgress progress,
                          SpreadTiming spread = SpreadTiming::withPass);
    double pixelValue(int32_t x, int32_t y);
    // The standard deviation that a histogram pass left pending, when no
    // render measures it.
    void completeSpread(Histogram& histogram);

    // The stretch of a pass: the function with its a, the levels mapped to
    // the output depth's maximum when asked, and the value of undefined
    // results. A function outside the table raises -50.
    Stretch selectStretch(bool applyLevels, double undefinedResult) const;

    // Transfer into the host. Answers the host's answer that stopped it,
    // or 0 when every row was delivered.
    int16_t transferToHost(NullValueMode nullValueMode);
    int32_t outputPlaneCount() const;

    // The preview, levelled to 0..255 whatever the output depth. Completes
    // the standard deviation of spread, when it is pending, from the
    // stretched rows the render reads and then the rest.
    void renderPreview(const PreviewPixels& picture, bool markWhiteClip, bool markUndefined, bool markBlackClip,
                       PreviewProgress progress, Histogram& spread);

    // Set by the first load of a plane and by the dialog.
    double blackLevel = 0.0;  // stretched value that maps to output 0
    double whiteLevel = 0.0;  // stretched value that maps to the output maximum
    int32_t outputDepth = 0;  // bits per output sample, 8 or 16
    double stretchA = 0.0;    // the a of the stretch functions
    StretchFunction stretchFunction = StretchFunction::Linear;

private:
    void showProgressCaption(const char* text);
    // Whether the image's samples can be read without CFITSIO's test per
    // sample; answers false when CFITSIO fails to tell.
    bool readsPlainSamples(const ImageEntry& entry, bool& plain);
    // Makes the catalogue's image the current one and gives it a block.
    void holdPlaneBlock(const ImageEntry& entry);
    void allocatePlaneBlock();
    // computeRange, which for a floating-point plane just read also settles
    // its null flags (SampleFormat's flagSpecials or settleNulls).
    void rangePass(bool stretched, FlagSpanProc flagSpan);
    int64_t pixelCount() const;
    // What the passes read of the plane.
    PlaneView view() const;
    // The function in force, or -50 raised.
    const StretchFunctionRow& functionRow() const;

    ImageHost* owner_ = nullptr;
    std::vector<ImageEntry> catalogue_;
    LoadedImage current_;
    int32_t loadedIndex_ = 0;  // meaningful while current_.loadedPlane is not 0
    HostBuffer pixelBlock_;    // the samples, then one null flag per sample
    void* pixels_ = nullptr;
    int8_t* nullFlags_ = nullptr;
    FitsFile fitsFile_;
    bool damaged_ = false;
    int32_t threads_ = 1;  // the worker count, read at open
    // The range of the loaded plane's samples as they are, from its load.
    PlaneRange rawRange_ = {0.0, 0.0, 0};
};
