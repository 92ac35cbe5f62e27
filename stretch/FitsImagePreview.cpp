// Rendering of the loaded plane into the dialog's preview picture, stretched
// and levelled as an 8-bit delivery would be: shrunk by block averages or
// enlarged by repetition, with colour marks for undefined and clipped pixels.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "FitsImage.h"
#include "PreviewAxis.h"

namespace {

constexpr int32_t previewDepth = 8;
constexpr double largestGrey = 255.0;
constexpr double undefinedValue = std::numeric_limits<double>::quiet_NaN();
// Room for the picture rows that workers have rendered and the host's
// thread has yet to copy.
constexpr size_t stagingBytes = 1 << 20;

struct Pixel {
    uint8_t blue;
    uint8_t green;
    uint8_t red;
    uint8_t last;
};
static_assert(sizeof(Pixel) == 4);

constexpr uint8_t opaque = 255;
constexpr Pixel blackPixel{0, 0, 0, opaque};
constexpr Pixel whitePixel{255, 255, 255, opaque};
constexpr Pixel redPixel{0, 0, 255, opaque};
constexpr Pixel greenPixel{0, 255, 0, opaque};
constexpr Pixel bluePixel{255, 0, 0, opaque};

// The colour of a value already levelled to 0..255.
class PixelColours {
public:
    PixelColours(bool markWhiteClip, bool markUndefined, bool markBlackClip)
            : undefined_(markUndefined ? redPixel : blackPixel), belowBlack_(markBlackClip ? bluePixel : blackPixel),
              aboveWhite_(markWhiteClip ? greenPixel : whitePixel)
    {
    }

    void write(uint8_t* at, double value) const
    {
        Pixel pixel;
        // Only NaN is undefined: an infinity is a value that overflowed
        // beyond one of the levels.
        if (std::isnan(value)) {
            pixel = undefined_;
        } else if (value < 0.0) {
            pixel = belowBlack_;
        } else if (value > largestGrey) {
            pixel = aboveWhite_;
        } else {
            const uint8_t grey = static_cast<uint8_t>(value);
            pixel = {grey, grey, grey, opaque};
        }
        std::memcpy(at, &pixel, sizeof pixel);
    }

private:
    Pixel undefined_;
    Pixel belowBlack_;
    Pixel aboveWhite_;
};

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

void FitsImage::renderPreview(const PreviewPixels& picture, bool markWhiteClip, bool markUndefined, bool markBlackClip,
                              PreviewProgress progress)
{
    // A picture without rows or columns has nothing to show.
    if (picture.width <= 0 || picture.height <= 0)
        return;

    DepthOverride depth(outputDepth, previewDepth);
    const StretchOperation stretch = selectStretch(true, undefinedValue);
    const PixelColours colours(markWhiteClip, markUndefined, markBlackClip);

    const int32_t width = current_.width;
    const int32_t height = current_.height;
    const PreviewAxis columns(width, picture.width);
    const PreviewAxis rows(height, picture.height);

    // Converts and stretches one FITS row; a flagged pixel becomes NaN, so
    // that it makes undefined whatever it is summed into.
    auto loadRow = [&](int32_t row, double* values) {
        stretchedRow(stretch, true, row, values);
        const int8_t* flags = nullFlags_ + static_cast<int64_t>(row) * width;
        for (int32_t x = 0; x < width; ++x)
            if (flags[x] != 0)
                values[x] = undefinedValue;
    };

    // Workers render chunks of picture rows into staging slots, which the
    // host's thread copies into the picture row by row, in order, with a
    // progress call after each: a render that is stopped leaves the rows
    // after the stop as they were.
    const int32_t threads = std::min(WorkerThreads::count(), picture.height);
    const int32_t ahead = 2 * threads;
    const size_t stagedRowBytes = 4 * static_cast<size_t>(picture.width);
    const int32_t mostRows = static_cast<int32_t>(std::max<size_t>(1, stagingBytes / ahead / stagedRowBytes));
    const int32_t rowsPerChunk = std::min(WorkerThreads::chunkRows(picture.height, threads), mostRows);
    std::vector<uint8_t> staged(static_cast<size_t>(ahead) * static_cast<size_t>(rowsPerChunk) * stagedRowBytes);
    auto stagedRow = [&](int32_t slot, int32_t i) {
        return staged.data() + (static_cast<size_t>(slot) * static_cast<size_t>(rowsPerChunk) +
                                static_cast<size_t>(i % rowsPerChunk)) *
                                   stagedRowBytes;
    };

    // Shrinking, each picture pixel is the mean of a block of k rows by
    // blockColumns columns of plane pixels; enlarging or 1:1, each plane
    // pixel fills a block of picture pixels, and picture rows that show the
    // same plane row reuse its conversion.
    const bool shrinks = rows.shrinks();
    const int32_t k = shrinks ? rows.block : 1;
    const int32_t blockColumns = columns.block;
    const double blockArea = static_cast<double>(k) * blockColumns;
    const size_t blockValues = static_cast<size_t>(k) * static_cast<size_t>(width);
    std::vector<double> blocks(static_cast<size_t>(threads) * blockValues);
    auto renderRows = [&](int32_t worker, int32_t slot, int32_t firstRow, int32_t endRow) {
        double* block = blocks.data() + static_cast<size_t>(worker) * blockValues;
        int32_t loaded = -1;
        for (int32_t i = firstRow; i < endRow; ++i) {
            uint8_t* out = stagedRow(slot, i);
            if (shrinks) {
                // Picture row 0 is the top of the plane: the last FITS rows.
                const int32_t lowestRow = height - rows.first(i) - k;
                for (int32_t r = 0; r < k; ++r)
                    loadRow(lowestRow + r, block + static_cast<std::ptrdiff_t>(r) * width);
                for (int32_t j = 0; j < picture.width; ++j) {
                    const std::ptrdiff_t column = columns.first(j);
                    double sum = 0.0;
                    for (int32_t r = k - 1; r >= 0; --r) {
                        const double* values = block + static_cast<std::ptrdiff_t>(r) * width + column;
                        for (int32_t c = 0; c < blockColumns; ++c)
                            sum += values[c];
                    }
                    colours.write(out + 4 * static_cast<std::ptrdiff_t>(j), sum / blockArea);
                }
            } else {
                const int32_t s = rows.first(i);
                if (s != loaded) {
                    loadRow(height - s - 1, block);
                    loaded = s;
                }
                for (int32_t j = 0; j < picture.width; ++j)
                    colours.write(out + 4 * static_cast<std::ptrdiff_t>(j), block[columns.first(j)]);
            }
        }
    };
    auto compute = [&](int32_t worker, int32_t chunk) {
        const int32_t first = chunk * rowsPerChunk;
        renderRows(worker, chunk % ahead, first, std::min(first + rowsPerChunk, picture.height));
    };
    auto finish = [&](int32_t chunk) {
        const int32_t first = chunk * rowsPerChunk;
        const int32_t end = std::min(first + rowsPerChunk, picture.height);
        for (int32_t i = first; i < end; ++i) {
            std::memcpy(picture.first + static_cast<std::ptrdiff_t>(i) * picture.rowBytes,
                        stagedRow(chunk % ahead, i), stagedRowBytes);
            if (progress != nullptr && !progress(i, picture.height))
                return false;
        }
        return true;
    };
    WorkerThreads::run(threads, (picture.height + rowsPerChunk - 1) / rowsPerChunk, ahead, compute, finish);
}
