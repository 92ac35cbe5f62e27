// Rendering of the loaded plane into the dialog's preview picture, stretched
// and levelled as an 8-bit delivery would be: shrunk by block averages or
// enlarged by repetition, with colour marks for undefined and clipped pixels.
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
        const int64_t start = static_cast<int64_t>(row) * width;
        convertRow(values, start, width);
        (this->*stretch)(values, width);
        const int8_t* flags = nullFlags_ + start;
        for (int32_t x = 0; x < width; ++x)
            if (flags[x] != 0)
                values[x] = undefinedValue;
    };
    auto pictureRow = [&](int32_t i) { return picture.first + static_cast<std::ptrdiff_t>(i) * picture.rowBytes; };

    if (rows.shrinks()) {
        // Each picture pixel is the mean of a block of k rows by
        // blockColumns columns of plane pixels.
        const int32_t k = rows.block;
        const int32_t blockColumns = columns.block;
        const double blockArea = static_cast<double>(k) * blockColumns;
        std::vector<double> block(static_cast<size_t>(k) * static_cast<size_t>(width));
        for (int32_t i = 0; i < picture.height; ++i) {
            // Picture row 0 is the top of the plane: the last FITS rows.
            const int32_t lowestRow = height - rows.first(i) - k;
            for (int32_t r = 0; r < k; ++r)
                loadRow(lowestRow + r, block.data() + static_cast<std::ptrdiff_t>(r) * width);
            uint8_t* out = pictureRow(i);
            for (int32_t j = 0; j < picture.width; ++j) {
                const std::ptrdiff_t column = columns.first(j);
                double sum = 0.0;
                for (int32_t r = k - 1; r >= 0; --r) {
                    const double* values = block.data() + static_cast<std::ptrdiff_t>(r) * width + column;
                    for (int32_t c = 0; c < blockColumns; ++c)
                        sum += values[c];
                }
                colours.write(out + 4 * static_cast<std::ptrdiff_t>(j), sum / blockArea);
            }
            if (progress != nullptr && !progress(i, picture.height))
                return;
        }
        return;
    }

    // 1:1 or enlarged: each plane pixel fills a block of picture pixels, and
    // picture rows that show the same plane row reuse its conversion.
    std::vector<double> values(static_cast<size_t>(width));
    int32_t loaded = -1;
    for (int32_t i = 0; i < picture.height; ++i) {
        const int32_t s = rows.first(i);
        if (s != loaded) {
            loadRow(height - s - 1, values.data());
            loaded = s;
        }
        uint8_t* out = pictureRow(i);
        for (int32_t j = 0; j < picture.width; ++j) {
            const int32_t c = columns.first(j);
            colours.write(out + 4 * static_cast<std::ptrdiff_t>(j), values[static_cast<size_t>(c)]);
        }
        if (progress != nullptr && !progress(i, picture.height))
            return;
    }
}
