// The in-memory image of one import: the FITS file and the catalogue of its
// supported images, one plane in memory in its native sample type with a
// null flag per pixel, the stretch and level settings, and the passes that
// read the plane row by row (range, histogram, transfer into the host).
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "FitsFile.h"
#include "Histogram.h"
#include "HostBuffer.h"
#include "ImageEntry.h"
#include "LevelMap.h"
#include "NullValueMode.h"
#include "SampleFormat.h"
#include "StretchFunction.h"
#include "WorkerThreads.h"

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
    // The standard deviation that a histogram pass left pending, when no
    // render measures it.
    void completeSpread(Histogram& histogram);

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
    // Completes the standard deviation of spread, when it is pending, from
    // the stretched rows the render reads and then the rest.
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
    // The null flags of a row of the plane: a plane without an undefined
    // sample keeps only its first row's, all clear, for every row.
    const int8_t* rowFlags(int32_t row) const;
    int64_t pixelCount() const;
    // Converts FITS row `row` into values, stretched when asked. Safe on a
    // worker thread: it reads the plane and the stretch settings only.
    void stretchedRow(StretchOperation stretch, bool stretched, int32_t row, double* values);
    // The stretched range of a rising function from the extremes of the
    // samples in its domain; answers the number of defined samples, or -1
    // when the extremes do not stretch to defined values.
    int64_t stretchedRangeAtExtremes(StretchOperation stretch, double& minimum, double& maximum);
    // How a pass shares out the plane's rows: `threads` workers take chunks
    // of `rowsPerChunk` whole rows (the last may be short).
    struct RowChunks {
        int32_t threads;
        int32_t rowsPerChunk;
        int32_t chunks;
    };
    // Chunks of at most mostRows rows, for a pass that stages its output.
    RowChunks rowChunks(int32_t mostRows = INT32_MAX) const;
    // Runs a pass over the plane's rows on the worker threads:
    // visit(worker, slot, firstRow, endRow, values) on a worker, values being
    // that worker's scratch row of width doubles, then finish(slot, firstRow,
    // endRow) on the calling thread in row order; a finish that answers
    // false ends the pass. At most `ahead` chunks are visited and not yet
    // finished, so a chunk may stage its output in slot (from 0 to ahead - 1)
    // for its finish.
    template <typename Visit, typename Finish>
    void forEachRowChunk(const RowChunks& chunks, int32_t ahead, Visit visit, Finish finish);

    // The histogram's passes: the bins, the defined count and the mean; the
    // standard deviation from each row's share of the variance, visiting
    // only the rows that measured does not mark as in rowShares already;
    // the levels that follow the function and a, answering whether they
    // are usable; the levels at mean -/+ one standard deviation.
    void countBins(Histogram& histogram, StretchOperation stretch, bool stretched, RowProgress progress);
    void measureSpread(Histogram& histogram, StretchOperation stretch, bool stretched, std::vector<double>& rowShares,
                       const std::vector<uint8_t>& measured);
    bool carryLevels(Histogram& histogram, StretchOperation stretch);
    void defaultLevels(Histogram& histogram);
    // The factor that makes the defined samples the divisor of a sum
    // divided by the pixel count; NaN without a defined sample.
    double toDefinedFactor(int64_t defined) const;
    // Row's share of the variance about mean, from its stretched values.
    double spreadShare(int32_t row, const double* values, double mean) const;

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
    // Each renders a run of picture rows, on a worker thread.
    struct PreviewPass;
    struct PreviewRows;
    void loadPreviewRow(const PreviewPass& pass, int32_t row, bool measure, double* values);
    void renderShrunk(const PreviewPass& pass, const PreviewAxis& rows, const PreviewAxis& columns,
                      const PreviewRows& target);
    void renderRepeated(const PreviewPass& pass, const PreviewAxis& rows, const PreviewAxis& columns,
                        const PreviewRows& target);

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
    // The range of the loaded plane's samples as they are, from its load.
    double rawMinimum_ = 0.0;
    double rawMaximum_ = 0.0;
    int64_t rawDefined_ = 0;
};

template <typename Visit, typename Finish>
void FitsImage::forEachRowChunk(const RowChunks& chunks, int32_t ahead, Visit visit, Finish finish)
{
    const int32_t height = current_.height;
    const int32_t rows = chunks.rowsPerChunk;
    // Every worker's scratch row, allocated here on the host's thread.
    const size_t width = static_cast<size_t>(current_.width);
    std::vector<double> scratch(static_cast<size_t>(chunks.threads) * width);
    auto compute = [&](int32_t worker, int32_t chunk) {
        const int32_t first = chunk * rows;
        visit(worker, chunk % ahead, first, std::min(first + rows, height),
              scratch.data() + static_cast<size_t>(worker) * width);
    };
    auto done = [&](int32_t chunk) {
        const int32_t first = chunk * rows;
        return finish(chunk % ahead, first, std::min(first + rows, height));
    };
    WorkerThreads::run(chunks.threads, chunks.chunks, ahead, compute, done);
}
