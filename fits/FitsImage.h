// The in-memory image of one import: the FITS file and the catalogue of its
// supported images, one plane in memory in its native sample type with a
// null flag per pixel, the stretch and level settings, and the passes that
// read the plane row by row (range, histogram, transfer into the host).
#pragma once

#include <cstdint>
#include <vector>

#include "FitsFile.h"
#include "Histogram.h"
#include "HostBuffer.h"
#include "ImageEntry.h"
#include "LevelMap.h"
#include "NullValueMode.h"
#include "StretchFunction.h"

class ImageHost;
struct FormatParams;
struct PreviewAxis;

class FitsImage {
public:
    // Rewrites count values in place; returned by selectStretch.
    using StretchOperation = void (FitsImage::*)(double* values, int32_t count);
    // Called after each row of a histogram pass with the row and the row count.
    using RowProgress = void (*)(int32_t row, int32_t rows);

    FitsImage() = default;
    ~FitsImage() { close(); }
    FitsImage(const FitsImage&) = delete;
    FitsImage& operator=(const FitsImage&) = delete;

    // File and catalogue.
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
    // cannot be read; raises the import with -108 when the host has no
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

    // Statistics.
    void computeHistogram(Histogram& histogram, int32_t binCount, HistogramRequest request,
                          const HistogramOptions& options, RowProgress progress);
    double pixelValue(int32_t x, int32_t y);

    // Stretch and levels: sets scale, offset and the value of undefined
    // results, and answers the operation of stretchFunction.
    StretchOperation selectStretch(bool applyLevels, double undefinedResult);

    // Transfer into the host.
    void transferToHost(NullValueMode nullValueMode);
    int32_t outputPlaneCount() const;

    // Preview rendering into a picture of 32-bit pixels (blue, green, red,
    // 255), top row first, rowBytes apart.
    struct PreviewPixels {
        uint8_t* first;
        int32_t width;
        int32_t height;
        int32_t rowBytes;
    };
    // Called after each picture row with the row and the row count; false stops the render.
    using PreviewProgress = bool (*)(int32_t row, int32_t rows);
    void renderPreview(const PreviewPixels& picture, bool markWhiteClip, bool markUndefined, bool markBlackClip,
                       PreviewProgress progress);

    // Set by the first load of a plane and by the dialog.
    double blackLevel = 0.0;  // stretched value that maps to output 0
    double whiteLevel = 0.0;  // stretched value that maps to the output maximum
    int32_t outputDepth = 0;  // bits per output sample, 8 or 16
    double stretchA = 0.0;    // the a of the stretch functions
    StretchFunction stretchFunction = StretchFunction::Linear;

private:
    void showProgressCaption(const char* text);
    // Makes the catalogue's image the current one and gives it a block.
    void holdPlaneBlock(const ImageEntry& entry);
    void allocatePlaneBlock();
    int64_t pixelCount() const;
    // Converts each FITS row in turn into one scratch row of doubles,
    // stretches it when asked, and hands it to visit(row, values, start),
    // start being the row's first sample; stops when visit answers false.
    template <typename Visit>
    void forEachRow(StretchOperation stretch, bool stretched, Visit visit);

    // The histogram's passes: the bins, the defined count and the mean,
    // answering the factor that makes the defined samples the divisor; the
    // standard deviation; the levels that follow the function and a.
    double countBins(Histogram& histogram, StretchOperation stretch, bool stretched, RowProgress progress);
    void measureSpread(Histogram& histogram, StretchOperation stretch, bool stretched, double toDefined);
    void placeLevels(Histogram& histogram, StretchOperation stretch, bool firstLevels);

    void stretchLinear(double* values, int32_t count);
    void stretchLog(double* values, int32_t count);
    void stretchSqrt(double* values, int32_t count);
    void stretchSqrtLog(double* values, int32_t count);
    void stretchLogLog(double* values, int32_t count);

    // Delivers the image plane, then the transparency plane when asked;
    // deliverRow hands one output row to the host.
    template <typename Sample>
    void transferPlanes(StretchOperation stretch, bool withTransparency);
    template <typename Sample, typename DeliverRow>
    void transferTransparency(FormatParams& params, std::vector<Sample>& output, DeliverRow deliverRow);

    // The preview's two ways of filling the picture: block means of plane
    // pixels when it shrinks the plane, repeated pixels when it does not.
    struct PreviewPass;
    void loadPreviewRow(StretchOperation stretch, int32_t row, double* values);
    void renderShrunk(const PreviewPass& pass, const PreviewAxis& rows, const PreviewAxis& columns);
    void renderRepeated(const PreviewPass& pass, const PreviewAxis& rows, const PreviewAxis& columns);

    ImageHost* owner_ = nullptr;
    std::vector<ImageEntry> catalogue_;
    LoadedImage current_;
    int32_t loadedIndex_ = 0;  // meaningful while current_.loadedPlane is not 0
    HostBuffer pixelBlock_;    // the samples, then one null flag per sample
    void* pixels_ = nullptr;
    int8_t* nullFlags_ = nullptr;
    FitsFile fitsFile_;
    LevelMap levels_;  // the level mapping of the current pass
    bool damaged_ = false;
    double undefinedValue_ = 0.0;
};

template <typename Visit>
void FitsImage::forEachRow(StretchOperation stretch, bool stretched, Visit visit)
{
    const int32_t width = current_.width;
    std::vector<double> values(static_cast<size_t>(width));
    for (int32_t row = 0; row < current_.height; ++row) {
        const int64_t start = static_cast<int64_t>(row) * width;
        convertRow(values.data(), start, width);
        if (stretched)
            (this->*stretch)(values.data(), width);
        if (!visit(row, values.data(), start))
            return;
    }
}
