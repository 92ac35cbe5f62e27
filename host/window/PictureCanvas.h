// The picture in a viewer: nearest samples at a zoom, grey drawn over a
// checkerboard where a transparency plane makes it see-through. Dragging
// pans it; the wheel zooms about the pointer, keeping the picture's point
// under it in place. The canvas calls its callback whenever its zoom
// changes.
#pragma once

#include <FL/Fl_Widget.H>

#include "PictureReceiver.h"

class PictureCanvas : public Fl_Widget {
public:
    // Fitted to its size at first. The picture must outlive the canvas.
    PictureCanvas(int x, int y, int width, int height, const Picture& picture);

    // The whole picture in the canvas, as large as it fits, kept so as the canvas is resized.
    void fit();
    void actualSize();
    // About the canvas's centre.
    void zoomBy(double factor);
    double zoom() const { return zoom_; }

private:
    void draw() override;
    int handle(int event) override;
    void resize(int x, int y, int width, int height) override;
    double fittedZoom() const;
    void setZoom(double zoom);
    // About the point of the window, as the wheel zooms.
    void zoomAbout(double factor, int windowX, int windowY);
    void keepCentreOnPicture();

    const Picture& picture_;
    double zoom_ = 1.0;
    bool fitting_ = true;
    // The point of the picture at the canvas's centre, in picture pixels.
    double centreX_;
    double centreY_;
    int dragX_ = 0;
    int dragY_ = 0;
};
