#include "PreviewViewport.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "DialogManager.h"
#include "PreviewAxis.h"

namespace {

// The render addresses a picture's rows by byte offsets from its first
// pixel, which must fit a pointer difference, also on a 32-bit system.
static_assert(PreviewViewport::largestPicturePixels <= PTRDIFF_MAX / 4);

// One axis of setCenter: picture extent p, pane extent v.
int32_t clampCenter(int32_t requested, int32_t p, int32_t v, int32_t margin)
{
    if (p < v)
        return p / 2;
    const int32_t high = p - v / 2 + margin;
    const int32_t low = v / 2 - margin;
    if (requested > high)
        return high;
    if (requested < low)
        return low;
    return requested;
}

// One axis of drawOrigin.
int32_t originOf(int32_t p, int32_t v, int32_t center)
{
    return p < v ? (v - p) / 2 : v / 2 - center;
}

// The picture pixel under a pane position along one axis; it may lie beside the picture.
int32_t picturePixelOf(int32_t pane, int32_t v, int32_t center)
{
    return center - v / 2 + pane;
}

}  // namespace

int32_t zoomedExtent(int32_t imageExtent, double factor)
{
    return static_cast<int32_t>(imageExtent * factor);
}

void ZoomState::reset()
{
    index = fullSizeZoomIndex;
    factor = 1.0 / zoomTable[index];
}

void ZoomState::fitTo(int32_t imageWidth, int32_t imageHeight, const PreviewViewport& viewport)
{
    const double rx = static_cast<double>(viewport.viewWidth()) / imageWidth;
    const double ry = static_cast<double>(viewport.viewHeight()) / imageHeight;
    const double m = std::min(std::min(rx, ry), 1.0);
    int32_t i = largestZoomIndex;
    while (i < smallestZoomIndex && m - 1.0 / zoomTable[i] < 0.0)
        ++i;
    // A plane of few rows and many columns can be too wide for every step
    // whose picture has a row; 100 % has one.
    while (i > fullSizeZoomIndex &&
           (zoomedExtent(imageWidth, 1.0 / zoomTable[i]) < 1 || zoomedExtent(imageHeight, 1.0 / zoomTable[i]) < 1))
        --i;
    index = i;
    factor = 1.0 / zoomTable[i];
}

void ZoomState::zoomIn()
{
    --index;
    factor = 1.0 / zoomTable[index];
}

void ZoomState::zoomOut()
{
    ++index;
    factor = 1.0 / zoomTable[index];
}

void PreviewViewport::reset()
{
    releasePicture();
    viewWidth_ = 0;
    viewHeight_ = 0;
    margin_ = 0;
    centerX_ = 0;
    centerY_ = 0;
    refusedArea_ = 0;
}

void PreviewViewport::setViewSize(int32_t width, int32_t height)
{
    viewWidth_ = width;
    viewHeight_ = height;
}

void PreviewViewport::setMargin(int32_t margin)
{
    margin_ = std::max(margin, 0);
}

int32_t PreviewViewport::pictureWidth() const
{
    return picture_ != nullptr ? imageSuite->getWidth(picture_) : 0;
}

int32_t PreviewViewport::pictureHeight() const
{
    return picture_ != nullptr ? imageSuite->getHeight(picture_) : 0;
}

bool PreviewViewport::resizePicture(int32_t width, int32_t height)
{
    const int32_t oldWidth = pictureWidth();
    const int32_t oldHeight = pictureHeight();
    // The old picture goes first, so that two are never held at once.
    releasePicture();
    const int64_t area = static_cast<int64_t>(width) * height;
    if (area <= largestPicturePixels)
        picture_ = imageSuite->create(width, height);
    if (picture_ == nullptr) {
        refusedArea_ = refusedArea_ == 0 ? area : std::min(refusedArea_, area);
        return false;
    }
    // Wide products: a centre times a width can pass 2^31 on large pictures.
    if (oldWidth != 0 && oldHeight != 0)
        setCenter(static_cast<int32_t>(static_cast<int64_t>(centerX_) * width / oldWidth),
                  static_cast<int32_t>(static_cast<int64_t>(centerY_) * height / oldHeight));
    else
        setCenter(pictureWidth() / 2, pictureHeight() / 2);
    return true;
}

bool PreviewViewport::mayHold(int32_t width, int32_t height) const
{
    const int64_t area = static_cast<int64_t>(width) * height;
    return area <= largestPicturePixels && (refusedArea_ == 0 || area < refusedArea_);
}

void PreviewViewport::releasePicture()
{
    if (picture_ != nullptr)
        imageSuite->destroy(picture_);
    picture_ = nullptr;
}

void PreviewViewport::setCenter(int32_t x, int32_t y)
{
    centerX_ = clampCenter(x, pictureWidth(), viewWidth_, margin_);
    centerY_ = clampCenter(y, pictureHeight(), viewHeight_, margin_);
}

void PreviewViewport::panBy(int32_t dx, int32_t dy)
{
    setCenter(centerX_ + dx, centerY_ + dy);
}

LumoPoint PreviewViewport::drawOrigin() const
{
    return {originOf(pictureWidth(), viewWidth_, centerX_), originOf(pictureHeight(), viewHeight_, centerY_)};
}

std::optional<LumoPoint> PreviewViewport::paneToImage(int32_t paneX, int32_t paneY, int32_t imageWidth,
                                                      int32_t imageHeight) const
{
    const int32_t width = pictureWidth();
    const int32_t height = pictureHeight();
    const int32_t x = picturePixelOf(paneX, viewWidth_, centerX_);
    const int32_t y = picturePixelOf(paneY, viewHeight_, centerY_);
    if (x < 0 || x >= width || y < 0 || y >= height)
        return std::nullopt;
    // The render's own mapping, so that the readout names a pixel the picture shows.
    return LumoPoint{PreviewAxis(imageWidth, width).first(x), PreviewAxis(imageHeight, height).first(y)};
}
