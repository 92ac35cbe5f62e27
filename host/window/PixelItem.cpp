#include "PixelItem.h"

#include <FL/Fl.H>
#include <FL/fl_draw.H>

#include <algorithm>

#include "DialogItem.h"
#include "DialogWindow.h"
#include "ModalDialog.h"
#include "ModuleDialogs.h"

PixelItem::PixelItem(DialogItem& item, DialogWindow& window)
    : Fl_Widget(item.bounds.left, item.bounds.top, item.width(), item.height()), ItemWidget(item, window)
{
}

void PixelItem::syncContent()
{
    const DialogImage& image = item.dialog.window();
    int width = std::max(0, item.width());
    int height = std::max(0, item.height());
    // The buffer starts black, which is what stays where the item reaches beyond the image.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 3, 0);
    for (int y = 0; y < height; ++y) {
        int imageY = item.bounds.top + y;
        if (imageY < 0 || imageY >= image.height())
            continue;
        for (int x = 0; x < width; ++x) {
            int imageX = item.bounds.left + x;
            if (imageX < 0 || imageX >= image.width())
                continue;
            Pixel pixel = image.pixel(imageX, imageY);
            // Three bytes a pixel: in an item 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) *
            // 3 = 69.
            uint8_t* at = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3];
            at[0] = pixel.red;
            at[1] = pixel.green;
            at[2] = pixel.blue;
        }
    }
    // The sizes are compared as well, since 2 by 6 and 3 by 4 pixels fill buffers of the same
    // length.
    if (pixels == pixels_ && width == pixelsWidth_ && height == pixelsHeight_)
        return;
    pixels_ = std::move(pixels);
    pixelsWidth_ = width;
    pixelsHeight_ = height;
    redraw();
}

void PixelItem::draw()
{
    if (pixelsWidth_ > 0 && pixelsHeight_ > 0)
        fl_draw_image(pixels_.data(), x(), y(), pixelsWidth_, pixelsHeight_, 3);
}

int PixelItem::handle(int event)
{
    switch (event) {
    // Taking the entry is what brings the moves after it; the toolkit
    // tells the entry's point by it alone, not by a move.
    case FL_ENTER:
    case FL_MOVE: pointerAction(UserAction::Kind::move); return 1;
    case FL_LEAVE:
        // A drag keeps the item's moves until the release.
        if (Fl::pushed() != this)
            dialogWindow.act(action(UserAction::Kind::leave));
        return 1;
    case FL_PUSH:
        if (Fl::event_button() != FL_LEFT_MOUSE)
            return 0;
        pointerAction(UserAction::Kind::press);
        return 1;
    case FL_DRAG: pointerAction(UserAction::Kind::drag); return 1;
    case FL_RELEASE:
        if (Fl::event_button() != FL_LEFT_MOUSE)
            return 0;
        pointerAction(UserAction::Kind::release);
        return 1;
    case FL_MOUSEWHEEL: return zoomByWheel();
    default: return Fl_Widget::handle(event);
    }
}

// The wheel over the import dialog's preview clicks the module's zoom
// buttons, turned away from the person + and towards the person -, when
// the button takes clicks; over any other item it does nothing. The
// toolkit offers the wheel to widgets away from the pointer too.
int PixelItem::zoomByWheel()
{
    if (item.dialog.source.resourceId != importDialogId || item.number != importItem::previewPane ||
        Fl::event_dy() == 0 || !Fl::event_inside(this))
        return 0;
    DialogItem* button = item.dialog.findItem(Fl::event_dy() < 0 ? importItem::zoomIn : importItem::zoomOut);
    if (button != nullptr && button->shown && button->enabled) {
        UserAction click(UserAction::Kind::click);
        click.item = button->number;
        dialogWindow.act(click);
    }
    return 1;
}
