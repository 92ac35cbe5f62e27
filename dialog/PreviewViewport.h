// The preview's zoom step, and the preview picture with its placement in
// the pane: the geometry between pane, picture and image pixels. Pane,
// picture and image coordinates count pixels from the top-left corner, x to
// the right and y downwards.
#pragma once

#include <cstdint>
#include <optional>

#include "LumoSuites.h"

// Image pixels per picture pixel along one axis, from 400 % to 6.25 %.
inline constexpr double zoomTable[] = {0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 16.0};
inline constexpr int32_t largestZoomIndex = 0;
inline constexpr int32_t fullSizeZoomIndex = 2;
inline constexpr int32_t smallestZoomIndex = 6;

// The picture's extent along an image axis at a zoom factor, truncated.
int32_t zoomedExtent(int32_t imageExtent, double factor);

class PreviewViewport;

struct ZoomState {
    double factor = 1.0;                // picture pixels per image pixel: 1 / zoomTable[index]
    int32_t index = fullSizeZoomIndex;  // into zoomTable

    void reset();
    // The largest step at which the whole image fits the viewport's pane,
    // never above 100 %; the smallest step when none fits. Either way a
    // step whose picture is at least one pixel each way.
    void fitTo(int32_t imageWidth, int32_t imageHeight, const PreviewViewport& viewport);
    // One step larger or smaller; the caller keeps the index within the table.
    void zoomIn();
    void zoomOut();
};

// The picture is a dialog-manager image that the viewport owns: it is
// destroyed when replaced, by reset and by releasePicture. The viewport
// also learns which picture sizes the dialog manager cannot make, so that
// they are not asked for again.
class PreviewViewport {
public:
    // 256 MiB of picture: 200 % of a 4096 x 4096 image. A larger preview
    // picture is not asked for, so that a zoom step is offered only where
    // its picture can be had.
    static constexpr int64_t largestPicturePixels = int64_t{1} << 26;

    constexpr PreviewViewport() = default;

    // Destroys the picture; every number 0, and no size known to be refused.
    void reset();
    void setViewSize(int32_t width, int32_t height);
    // A negative margin is taken as 0.
    void setMargin(int32_t margin);

    bool hasPicture() const { return picture_ != nullptr; }
    LumoImage picture() const { return picture_; }
    // The picture's size as the dialog manager reports it; 0 without a picture.
    int32_t pictureWidth() const;
    int32_t pictureHeight() const;
    int32_t viewWidth() const { return viewWidth_; }
    int32_t viewHeight() const { return viewHeight_; }

    // Replaces the picture by one of the given size and keeps the same part
    // of the image at the pane's centre. Answers false, leaving no picture,
    // when the dialog manager cannot make it.
    bool resizePicture(int32_t width, int32_t height);
    // False for a size at least as large as one the dialog manager refused,
    // and for a picture larger than largestPicturePixels.
    bool mayHold(int32_t width, int32_t height) const;
    void releasePicture();

    // Centres the pane on picture pixel (x, y) as far as the margin allows;
    // a picture smaller than the pane along an axis stays centred on it.
    void setCenter(int32_t x, int32_t y);
    void panBy(int32_t dx, int32_t dy);
    LumoPoint center() const { return {centerX_, centerY_}; }
    // Where the picture's top-left corner lies in the pane.
    LumoPoint drawOrigin() const;
    // The pixel of an image of that size under a pane position: the first
    // of the block a shrunk picture pixel stands for. None beside the picture.
    std::optional<LumoPoint> paneToImage(int32_t paneX, int32_t paneY, int32_t imageWidth,
                                         int32_t imageHeight) const;

private:
    LumoImage picture_ = nullptr;
    int32_t viewWidth_ = 0;
    int32_t viewHeight_ = 0;
    int32_t margin_ = 0;  // empty pane that may show beside a picture larger than the pane
    int32_t centerX_ = 0;
    int32_t centerY_ = 0;
    int64_t refusedArea_ = 0;  // pixels of the smallest picture refused; 0 when none was
};
