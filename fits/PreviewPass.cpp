#include "PreviewPass.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "BlockAverage.h"
#include "HistogramPass.h"
#include "PreviewAxis.h"
#include "WorkerThreads.h"

namespace {

constexpr double undefinedValue = std::numeric_limits<double>::quiet_NaN();
// Room for the picture rows that workers have rendered and the host's
// thread has yet to copy.
constexpr size_t stagingBytes = 1 << 20;

// One render: the picture, the stretch and colours it is drawn with.
// Measuring the standard deviation on the way, the stretch leaves out the
// levels, each row's share of the variance goes into shares (marked in
// measured), and then the levels are applied. Each worker renders with a
// copy of its own, as what every pixel reads had better not lie where the
// calling thread writes.
struct RenderPass {
    const PlaneView& plane;
    const PreviewPixels& picture;
    const Stretch& stretch;
    PixelColours colours;
    LevelMap levels;
    double* shares;  // null when not measuring
    uint8_t* measured;
    double mean;
};

// The picture rows one worker renders, firstRow to endRow - 1, into rows
// rowBytes apart from first, with its scratch values.
struct RenderRows {
    int32_t firstRow;
    int32_t endRow;
    uint8_t* first;
    size_t rowBytes;
    double* scratch;
};

void loadPreviewRow(const RenderPass& pass, int32_t row, bool measure, double* values)
{
    // Converts and stretches one FITS row; a flagged pixel becomes NaN, so
    // that it makes undefined whatever it is summed into.
    const PlaneView& plane = pass.plane;
    const int32_t width = plane.width;
    plane.readRow(row, &pass.stretch, values);
    if (pass.shares != nullptr) {
        if (measure) {
            pass.shares[row] = spreadShare(plane, row, values, pass.mean);
            pass.measured[row] = 1;
        }
        const LevelMap levels = pass.levels;
        for (int32_t x = 0; x < width; ++x)
            values[x] = levels.apply(values[x]);
    }
    const int8_t* flags = plane.rowFlags(row);
    for (int32_t x = 0; x < width; ++x)
        if (flags[x] != 0)
            values[x] = undefinedValue;
}

void renderShrunk(const RenderPass& pass, const PreviewAxis& rows, const PreviewAxis columns, const RenderRows& target)
{
    // Each picture pixel is the mean of a block of k rows by blockColumns
    // columns of plane pixels.
    const int32_t pictureWidth = pass.picture.width;
    const int32_t width = pass.plane.width;
    const int32_t k = rows.block;
    double* block = target.scratch;
    uint8_t* out = target.first;
    for (int32_t i = target.firstRow; i < target.endRow; ++i, out += target.rowBytes) {
        // Picture row 0 is the top of the plane: the last FITS rows.
        const int32_t lowestRow = pass.plane.height - rows.first(i) - k;
        for (int32_t r = 0; r < k; ++r)
            loadPreviewRow(pass, lowestRow + r, true, block + static_cast<std::ptrdiff_t>(r) * width);
        for (int32_t j = 0; j < pictureWidth; ++j) {
            const double mean = blockAverage(block + columns.first(j), width, k, columns.block);
            pass.colours.write(out + 4 * static_cast<std::ptrdiff_t>(j), mean);
        }
    }
}

void renderRepeated(const RenderPass& pass, const PreviewAxis& rows, const PreviewAxis columns,
                    const RenderRows& target)
{
    // 1:1 or enlarged: each plane pixel fills a block of picture pixels, and
    // picture rows that show the same plane row reuse its conversion.
    const int32_t pictureWidth = pass.picture.width;
    double* values = target.scratch;
    int32_t loaded = -1;
    uint8_t* out = target.first;
    for (int32_t i = target.firstRow; i < target.endRow; ++i, out += target.rowBytes) {
        const int32_t s = rows.first(i);
        if (s != loaded) {
            // Picture rows in other chunks may show this plane row too; the
            // first of them measures it.
            loadPreviewRow(pass, pass.plane.height - s - 1, i == 0 || rows.first(i - 1) != s, values);
            loaded = s;
        }
        for (int32_t j = 0; j < pictureWidth; ++j) {
            const int32_t c = columns.first(j);
            pass.colours.write(out + 4 * static_cast<std::ptrdiff_t>(j), values[static_cast<size_t>(c)]);
        }
    }
}

}  // namespace

void renderPlanePreview(const PlaneView& plane, const Stretch& levelled, const PixelColours& colours,
                        const PreviewPixels& picture, PreviewProgress progress, Histogram& spread)
{
    const Stretch unlevelled = levelled.withoutLevels();
    SpreadShares rowShares;
    // A picture without rows or columns has nothing to show.
    if (picture.width <= 0 || picture.height <= 0) {
        if (spread.spreadPending)
            measureSpread(plane, &unlevelled, spread, rowShares);
        return;
    }

    const bool measuring = spread.spreadPending;
    if (measuring) {
        rowShares.shares.resize(static_cast<size_t>(plane.height));
        rowShares.measured.resize(static_cast<size_t>(plane.height));
    }
    const RenderPass shared = {plane,
                               picture,
                               measuring ? unlevelled : levelled,
                               colours,
                               levelled.levels(),
                               measuring ? rowShares.shares.data() : nullptr,
                               rowShares.measured.data(),
                               spread.mean};
    const PreviewAxis columns(plane.width, picture.width);
    const PreviewAxis rows(plane.height, picture.height);

    // Workers render chunks of picture rows into staging slots, which the
    // host's thread copies into the picture row by row, in order, with a
    // progress call after each: a render that is stopped leaves the rows
    // after the stop as they were.
    const int32_t threads = std::min(plane.threads, picture.height);
    const int32_t ahead = 2 * threads;
    const size_t stagedRowBytes = 4 * static_cast<size_t>(picture.width);
    const int32_t mostRows = static_cast<int32_t>(std::max<size_t>(1, stagingBytes / ahead / stagedRowBytes));
    const int32_t rowsPerChunk = std::min(WorkerThreads::chunkRows(picture.height, threads), mostRows);
    const size_t slotBytes = static_cast<size_t>(rowsPerChunk) * stagedRowBytes;
    std::vector<uint8_t> staged(static_cast<size_t>(ahead) * slotBytes);
    // Each worker's scratch: the block of plane rows one picture row shrinks, or one plane row.
    const size_t scratchValues = static_cast<size_t>(rows.block) * static_cast<size_t>(plane.width);
    std::vector<double> scratch(static_cast<size_t>(threads) * scratchValues);

    auto compute = [&](int32_t worker, int32_t chunk) {
        const RenderPass pass = shared;
        const int32_t first = chunk * rowsPerChunk;
        const int32_t end = std::min(first + rowsPerChunk, picture.height);
        const RenderRows target{first, end, staged.data() + static_cast<size_t>(chunk % ahead) * slotBytes,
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
        measureSpread(plane, &unlevelled, spread, rowShares);
}
