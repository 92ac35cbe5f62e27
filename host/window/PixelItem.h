// An item drawn by the module's own draw procedure (the preview, the
// histogram, the progress strip, the about picture), or a plain pane:
// the dialog manager's pixels of it, shown as they are. The pointer over
// it is the user's: press, drag and release with the left button, and
// moves without one, in the item's pixels. The wheel over the import
// dialog's preview zooms it, as the module's zoom buttons do.
#pragma once

#include <FL/Fl_Widget.H>

#include <cstdint>
#include <vector>

#include "ItemWidget.h"

class PixelItem : public Fl_Widget, public ItemWidget {
public:
    PixelItem(DialogItem& item, DialogWindow& window);

private:
    Fl_Widget& widget() override { return *this; }
    void syncContent() override;
    void draw() override;
    int handle(int event) override;
    int zoomByWheel();

    // Red, green and blue of each pixel, rows top-down.
    std::vector<uint8_t> pixels_;
    int pixelsWidth_ = 0;
    int pixelsHeight_ = 0;
};
