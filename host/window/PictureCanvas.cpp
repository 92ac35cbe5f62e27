/*
 * Draws a grey picture by picking one sample for each canvas pixel, and turns the mouse into
 * panning and zooming. The view is held as zoom_, in canvas pixels per picture pixel, and the
 * picture point at the canvas's centre; draw derives everything else from these. Later zoom
 * changes go through setZoom, which limits the value, asks for a redraw and runs the callback.
 * While fitting_ is set, a resize fits the picture again; zooming or dragging clears it.
 */
#include "PictureCanvas.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr double smallestZoom = 1.0 / 64;
constexpr double largestZoom = 64.0;
constexpr int checkerSquare = 8;
constexpr uint8_t checkerLight = 204;
constexpr uint8_t checkerDark = 153;
constexpr uint8_t outside = 64;

// A sample as the screen's 8 bits, over the range of the picture's depth,
// which is how the written files hold it too.
uint8_t screenLevel(uint16_t sample, uint32_t fullScale)
{
    // Adding half the scale rounds to nearest: 32768 of 65535 gives 128, and 8-bit samples come
    // out unchanged. The largest 16-bit product still fits in 32 bits.
    return static_cast<uint8_t>((sample * 255u + fullScale / 2) / fullScale);
}

}  // namespace

PictureCanvas::PictureCanvas(int x, int y, int width, int height, const Picture& picture)
    : Fl_Widget(x, y, width, height), picture_(picture), centreX_(picture.width / 2.0), centreY_(picture.height / 2.0)
{
    zoom_ = fittedZoom();
}

double PictureCanvas::fittedZoom() const
{
    // A picture without width or height counts as 1.0 here, which avoids dividing by zero.
    double across = picture_.width > 0 ? static_cast<double>(w()) / picture_.width : 1.0;
    double down = picture_.height > 0 ? static_cast<double>(h()) / picture_.height : 1.0;
    // The smaller ratio lets both sides fit: a 1600 by 900 picture in an 800 by 600 canvas gets
    // 0.5, not 0.67.
    return std::clamp(std::min(across, down), smallestZoom, largestZoom);
}

void PictureCanvas::fit()
{
    fitting_ = true;
    centreX_ = picture_.width / 2.0;
    centreY_ = picture_.height / 2.0;
    setZoom(fittedZoom());
}

void PictureCanvas::actualSize()
{
    fitting_ = false;
    setZoom(1.0);
}

void PictureCanvas::zoomBy(double factor)
{
    fitting_ = false;
    setZoom(zoom_ * factor);
}

void PictureCanvas::zoomAbout(double factor, int windowX, int windowY)
{
    // From the centre of the canvas to the centre of the pixel there.
    const double offsetX = windowX - x() + 0.5 - w() / 2.0;
    const double offsetY = windowY - y() + 0.5 - h() / 2.0;
    const double pictureX = centreX_ + offsetX / zoom_;
    const double pictureY = centreY_ + offsetY / zoom_;
    // The zoom must change between the two halves: the point above uses the old zoom, the centre
    // below the new one, after its limits. With centre 100, offset 40 and zoom 1 the point is 140;
    // at zoom 2 the centre becomes 120, and 120 + 40 / 2 is 140 again.
    zoomBy(factor);
    centreX_ = pictureX - offsetX / zoom_;
    centreY_ = pictureY - offsetY / zoom_;
    keepCentreOnPicture();
}

void PictureCanvas::setZoom(double zoom)
{
    zoom = std::clamp(zoom, smallestZoom, largestZoom);
    bool changed = zoom != zoom_;
    zoom_ = zoom;
    // This only marks the canvas for drawing, so callers may still move the centre afterwards. It
    // is done even at an unchanged zoom, since fit may have moved the centre.
    redraw();
    if (changed)
        do_callback();
}

void PictureCanvas::keepCentreOnPicture()
{
    // With the centre held on the picture, it cannot be dragged wholly out of view.
    centreX_ = std::clamp(centreX_, 0.0, static_cast<double>(picture_.width));
    centreY_ = std::clamp(centreY_, 0.0, static_cast<double>(picture_.height));
}

void PictureCanvas::resize(int x, int y, int width, int height)
{
    Fl_Widget::resize(x, y, width, height);
    if (fitting_)
        fit();
}

void PictureCanvas::draw()
{
    const int width = w();
    const int height = h();
    if (width <= 0 || height <= 0)
        return;
    // The picture column of each canvas column, -1 where the picture is not.
    const double left = centreX_ - width / 2.0 / zoom_;
    const double top = centreY_ - height / 2.0 / zoom_;
    auto sampleAt = [&](int pixel, double origin, int size) {
        // Sampled at the middle of the canvas pixel. floor matters left of the picture: -0.3
        // becomes -1 and is rejected, where a plain cast would give 0.
        double at = std::floor(origin + (pixel + 0.5) / zoom_);
        return at >= 0 && at < size ? static_cast<int>(at) : -1;
    };
    // The columns are the same for every row, so they are worked out once.
    std::vector<int> columns(static_cast<size_t>(width));
    for (int sx = 0; sx < width; ++sx)
        columns[static_cast<size_t>(sx)] = sampleAt(sx, left, picture_.width);

    const uint32_t fullScale = picture_.depth == 16 ? 65535u : 255u;
    const bool transparent = picture_.planeCount == 2;
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    uint8_t* out = rgb.data();
    for (int sy = 0; sy < height; ++sy) {
        int row = sampleAt(sy, top, picture_.height);
        for (int sx = 0; sx < width; ++sx) {
            int column = columns[static_cast<size_t>(sx)];
            uint8_t level = outside;
            if (row >= 0 && column >= 0) {
                size_t at = static_cast<size_t>(row) * static_cast<size_t>(picture_.width) + static_cast<size_t>(column);
                level = screenLevel(picture_.planes[0][at], fullScale);
                if (transparent) {
                    uint32_t alpha = screenLevel(picture_.planes[1][at], fullScale);
                    // Counted in canvas pixels, so the squares keep their size and place while the
                    // picture zooms or moves.
                    uint32_t checker = ((sx / checkerSquare + sy / checkerSquare) & 1) ? checkerDark : checkerLight;
                    // Level 100 at alpha 128 over a light square of 204 gives (12800 + 25908 +
                    // 127) / 255, which is 152.
                    level = static_cast<uint8_t>((level * alpha + checker * (255 - alpha) + 127) / 255);
                }
            }
            *out++ = level;
            *out++ = level;
            *out++ = level;
        }
    }
    fl_draw_image(rgb.data(), x(), y(), width, height, 3);
}

int PictureCanvas::handle(int event)
{
    switch (event) {
    case FL_PUSH:
        dragX_ = Fl::event_x();
        dragY_ = Fl::event_y();
        // Accepting the press is what makes the toolkit send the drags that follow.
        return 1;
    case FL_DRAG:
        // The picture follows the pointer.
        centreX_ -= (Fl::event_x() - dragX_) / zoom_;
        // Divided by the zoom, as the centre is in picture pixels: at zoom 2, a drag of 10 moves
        // it by 5.
        centreY_ -= (Fl::event_y() - dragY_) / zoom_;
        dragX_ = Fl::event_x();
        dragY_ = Fl::event_y();
        fitting_ = false;
        keepCentreOnPicture();
        redraw();
        return 1;
    case FL_RELEASE: return 1;
    case FL_MOUSEWHEEL:
        // The toolkit offers it to the canvas from over the toolbar too.
        if (Fl::event_dy() == 0 || !Fl::event_inside(this))
            return 0;
        zoomAbout(Fl::event_dy() < 0 ? 2.0 : 0.5, Fl::event_x(), Fl::event_y());
        return 1;
    default: return Fl_Widget::handle(event);
    }
}
