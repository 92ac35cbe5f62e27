// Rendering of the loaded plane into the dialog's preview picture, stretched
// and levelled as an 8-bit delivery would be: shrunk by block averages or
// enlarged by repetition, with colour marks for undefined and clipped pixels.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <cstdint>
#include <limits>
#include <vector>

#include "BlockAverage.h"
#include "FitsImage.h"
#include "PixelColours.h"
#include "PreviewAxis.h"

namespace {

constexpr int32_t previewDepth = 8;
constexpr double undefinedValue = std::numeric_limits<double>::quiet_NaN();
// Room for the picture rows that workers have rendered and the host's
// thread has yet to copy.
constexpr size_t stagingBytes = 1 << 20;

// The preview always maps the levels to 0..255, whatever depth the user
// chose for the delivery; the chosen depth comes back however the render ends.
class DepthOverride {
public:
    DepthOverride(int32_t& depth, int32_t during) : depth_(depth), saved_(depth) { depth_ = during; }
    ~DepthOverride() { depth_ = saved_; }
    DepthOverride(const DepthOverride&) = delete;
    DepthOverride& operator=(const DepthOverride&) = delete;

private:
    int32_t& depth_;
    int32_t saved_;
};

}  // namespace

// One render: the picture, the operation and colours it is drawn with, and
// whom to tell after each row. Measuring the standard deviation on the
// way, the operation leaves out the levels, each row's share of the
// variance goes into shares (marked in measured), and then the levels are
// applied.
struct FitsImage::PreviewPass {
    const PreviewPixels& picture;
    StretchOperation stretch;
    PixelColours colours;
    PreviewProgress progress;
    LevelMap levels;
    double* shares;  // null when not measuring
    uint8_t* measured;
    double mean;
};

// The picture rows one worker renders, firstRow to endRow - 1, into rows
// rowBytes apart from first, with its scratch values.
struct FitsImage::PreviewRows {
    int32_t firstRow;
    int32_t endRow;
    uint8_t* first;
    size_t rowBytes;
    double* scratch;
};

void FitsImage::renderPreview(const PreviewPixels& picture, bool markWhiteClip, bool markUndefined, bool markBlackClip,
                              PreviewProgress progress, Histogram& spread)
{
    // A picture without rows or columns has nothing to show.
    if (picture.width <= 0 || picture.height <= 0) {
        completeSpread(spread);
        return;
    }

    DepthOverride depth(outputDepth, previewDepth);
    const StretchOperation levelled = selectStretch(true, undefinedValue);
    const LevelMap levels = levels_;
    const bool measuring = spread.spreadPending;
    const StretchOperation stretch = measuring ? selectStretch(false, undefinedValue) : levelled;
    std::vector<double> shares(measuring ? static_cast<size_t>(current_.height) : 0);
    std::vector<uint8_t> measured(shares.size());
    const PreviewPass pass = {picture,
                              stretch,
                              PixelColours(markWhiteClip, markUndefined, markBlackClip),
                              progress,
                              levels,
                              measuring ? shares.data() : nullptr,
                              measured.data(),
                              spread.mean};
    const PreviewAxis columns(current_.width, picture.width);
    const PreviewAxis rows(current_.height, picture.height);

    // Workers render chunks of picture rows into staging slots, which the
    // host's thread copies into the picture row by row, in order, with a
    // progress call after each: a render that is stopped leaves the rows
    // after the stop as they were.
    const int32_t threads = std::min(WorkerThreads::count(), picture.height);
    const int32_t ahead = 2 * threads;
    const size_t stagedRowBytes = 4 * static_cast<size_t>(picture.width);
    const int32_t mostRows = static_cast<int32_t>(std::max<size_t>(1, stagingBytes / ahead / stagedRowBytes));
    const int32_t rowsPerChunk = std::min(WorkerThreads::chunkRows(picture.height, threads), mostRows);
    const size_t slotBytes = static_cast<size_t>(rowsPerChunk) * stagedRowBytes;
    std::vector<uint8_t> staged(static_cast<size_t>(ahead) * slotBytes);
    // Each worker's scratch: the block of plane rows one picture row shrinks, or one plane row.
    const size_t scratchValues = static_cast<size_t>(rows.block) * static_cast<size_t>(current_.width);
    std::vector<double> scratch(static_cast<size_t>(threads) * scratchValues);

    auto compute = [&](int32_t worker, int32_t chunk) {
        const int32_t first = chunk * rowsPerChunk;
        const int32_t end = std::min(first + rowsPerChunk, picture.height);
        const PreviewRows target{first, end, staged.data() + static_cast<size_t>(chunk % ahead) * slotBytes,
                                 stagedRowBytes, scratch.data() + static_cast<size_t>(worker) * scratchValues};
        if (rows.shrinks())
            renderShrunk(pass, rows, columns, target);
        else
            renderRepeated(pass, rows, columns, target);
    };
    auto finish = [&](int32_t chunk) {
        const int32_t first = chunk * rowsPerChunk;
        const int32_t end = std::min(first + rowsPerChunk, picture.height);
        const uint8_t* from = staged.data() + static_cast<size_t>(chunk % ahead) * slotBytes;
        for (int32_t i = first; i < end; ++i, from += stagedRowBytes) {
            std::memcpy(picture.first + static_cast<std::ptrdiff_t>(i) * picture.rowBytes, from, stagedRowBytes);
            if (progress != nullptr && !progress(i, picture.height))
                return false;
        }
        return true;
    };
    WorkerThreads::run(threads, (picture.height + rowsPerChunk - 1) / rowsPerChunk, ahead, compute, finish);
    // The rows the picture does not show, or the rest of a render that stopped.
    if (measuring)
        measureSpread(spread, stretch, true, shares, measured);
}

void FitsImage::loadPreviewRow(const PreviewPass& pass, int32_t row, bool measure, double* values)
{
    // Converts and stretches one FITS row; a flagged pixel becomes NaN, so
    // that it makes undefined whatever it is summed into.
    stretchedRow(pass.stretch, true, row, values);
    if (pass.shares != nullptr) {
        if (measure) {
            pass.shares[row] = spreadShare(row, values, pass.mean);
            pass.measured[row] = 1;
        }
        for (int32_t x = 0; x < current_.width; ++x)
            values[x] = pass.levels.apply(values[x]);
    }
    const int8_t* flags = rowFlags(row);
    for (int32_t x = 0; x < current_.width; ++x)
        if (flags[x] != 0)
            values[x] = undefinedValue;
}

void FitsImage::renderShrunk(const PreviewPass& pass, const PreviewAxis& rows, const PreviewAxis& columns,
                             const PreviewRows& target)
{
    // Each picture pixel is the mean of a block of k rows by blockColumns
    // columns of plane pixels.
    const PreviewPixels& picture = pass.picture;
    const int32_t width = current_.width;
    const int32_t k = rows.block;
    double* block = target.scratch;
    uint8_t* out = target.first;
    for (int32_t i = target.firstRow; i < target.endRow; ++i, out += target.rowBytes) {
        // Picture row 0 is the top of the plane: the last FITS rows.
        const int32_t lowestRow = current_.height - rows.first(i) - k;
        for (int32_t r = 0; r < k; ++r)
            loadPreviewRow(pass, lowestRow + r, true, block + static_cast<std::ptrdiff_t>(r) * width);
        for (int32_t j = 0; j < picture.width; ++j) {
            const double mean = blockAverage(block + columns.first(j), width, k, columns.block);
            pass.colours.write(out + 4 * static_cast<std::ptrdiff_t>(j), mean);
        }
    }
}

void FitsImage::renderRepeated(const PreviewPass& pass, const PreviewAxis& rows, const PreviewAxis& columns,
                               const PreviewRows& target)
{
    // 1:1 or enlarged: each plane pixel fills a block of picture pixels, and
    // picture rows that show the same plane row reuse its conversion.
    const PreviewPixels& picture = pass.picture;
    double* values = target.scratch;
    int32_t loaded = -1;
    uint8_t* out = target.first;
    for (int32_t i = target.firstRow; i < target.endRow; ++i, out += target.rowBytes) {
        const int32_t s = rows.first(i);
        if (s != loaded) {
            // Picture rows in other chunks may show this plane row too; the
            // first of them measures it.
            loadPreviewRow(pass, current_.height - s - 1, i == 0 || rows.first(i - 1) != s, values);
            loaded = s;
        }
        for (int32_t j = 0; j < picture.width; ++j) {
            const int32_t c = columns.first(j);
            pass.colours.write(out + 4 * static_cast<std::ptrdiff_t>(j), values[static_cast<size_t>(c)]);
        }
    }
}
