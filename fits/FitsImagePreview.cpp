// Rendering of the loaded plane into the dialog's preview picture, stretched
// and levelled as an 8-bit delivery would be: shrunk by block averages or
// enlarged by repetition, with colour marks for undefined and clipped pixels.
#include <cstddef>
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
// whom to tell after each row.
struct FitsImage::PreviewPass {
    const PreviewPixels& picture;
    StretchOperation stretch;
    PixelColours colours;
    PreviewProgress progress;
};

void FitsImage::renderPreview(const PreviewPixels& picture, bool markWhiteClip, bool markUndefined, bool markBlackClip,
                              PreviewProgress progress)
{
    // A picture without rows or columns has nothing to show.
    if (picture.width <= 0 || picture.height <= 0)
        return;

    DepthOverride depth(outputDepth, previewDepth);
    const PreviewPass pass = {picture, selectStretch(true, undefinedValue),
                              PixelColours(markWhiteClip, markUndefined, markBlackClip), progress};
    const PreviewAxis columns(current_.width, picture.width);
    const PreviewAxis rows(current_.height, picture.height);
    if (rows.shrinks())
        renderShrunk(pass, rows, columns);
    else
        renderRepeated(pass, rows, columns);
}

void FitsImage::loadPreviewRow(StretchOperation stretch, int32_t row, double* values)
{
    // Converts and stretches one FITS row; a flagged pixel becomes NaN, so
    // that it makes undefined whatever it is summed into.
    const int32_t width = current_.width;
    const int64_t start = static_cast<int64_t>(row) * width;
    convertRow(values, start, width);
    (this->*stretch)(values, width);
    const int8_t* flags = nullFlags_ + start;
    for (int32_t x = 0; x < width; ++x)
        if (flags[x] != 0)
            values[x] = undefinedValue;
}

void FitsImage::renderShrunk(const PreviewPass& pass, const PreviewAxis& rows, const PreviewAxis& columns)
{
    // Each picture pixel is the mean of a block of k rows by blockColumns
    // columns of plane pixels.
    const PreviewPixels& picture = pass.picture;
    const int32_t width = current_.width;
    const int32_t k = rows.block;
    std::vector<double> block(static_cast<size_t>(k) * static_cast<size_t>(width));
    for (int32_t i = 0; i < picture.height; ++i) {
        // Picture row 0 is the top of the plane: the last FITS rows.
        const int32_t lowestRow = current_.height - rows.first(i) - k;
        for (int32_t r = 0; r < k; ++r)
            loadPreviewRow(pass.stretch, lowestRow + r, block.data() + static_cast<std::ptrdiff_t>(r) * width);
        uint8_t* out = picture.first + static_cast<std::ptrdiff_t>(i) * picture.rowBytes;
        for (int32_t j = 0; j < picture.width; ++j) {
            const double mean = blockAverage(block.data() + columns.first(j), width, k, columns.block);
            pass.colours.write(out + 4 * static_cast<std::ptrdiff_t>(j), mean);
        }
        if (pass.progress != nullptr && !pass.progress(i, picture.height))
            return;
    }
}

void FitsImage::renderRepeated(const PreviewPass& pass, const PreviewAxis& rows, const PreviewAxis& columns)
{
    // 1:1 or enlarged: each plane pixel fills a block of picture pixels, and
    // picture rows that show the same plane row reuse its conversion.
    const PreviewPixels& picture = pass.picture;
    std::vector<double> values(static_cast<size_t>(current_.width));
    int32_t loaded = -1;
    for (int32_t i = 0; i < picture.height; ++i) {
        const int32_t s = rows.first(i);
        if (s != loaded) {
            loadPreviewRow(pass.stretch, current_.height - s - 1, values.data());
            loaded = s;
        }
        uint8_t* out = picture.first + static_cast<std::ptrdiff_t>(i) * picture.rowBytes;
        for (int32_t j = 0; j < picture.width; ++j) {
            const int32_t c = columns.first(j);
            pass.colours.write(out + 4 * static_cast<std::ptrdiff_t>(j), values[static_cast<size_t>(c)]);
        }
        if (pass.progress != nullptr && !pass.progress(i, picture.height))
            return;
    }
}
