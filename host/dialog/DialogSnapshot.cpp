/*
 * Composes a picture of a dialog in memory and saves it as a PNG. The dialog is painted first,
 * then its window image is copied into a larger one that has room for the frame and title bar.
 * Writing reads that finished copy, so later changes to the dialog do not show in it.
 */
#include "DialogSnapshot.h"

#include <stdexcept>

#include "BitmapFont.h"
#include "StandInDialogs.h"
#include "Drawer.h"
#include "ModalDialog.h"
#include "Palette.h"
#include "PictureWriter.h"
#include "UserAction.h"

DialogSnapshot::DialogSnapshot(ModalDialog& dialog)
{
    dialog.paint();
    const DialogImage& window = dialog.window();
    int32_t caption = dialog.source.captioned ? captionHeight : 0;
    // A captioned window of 200 x 100 gives an image of 202 x 122.
    image_ = std::make_unique<DialogImage>(window.width() + 2 * border, window.height() + 2 * border + caption);
    Drawer drawer(*image_, image_->bounds(), palette::darkShadow);
    drawer.clearRect(drawer.bounds());
    if (caption > 0) {
        drawer.fillRect({border, border, image_->width() - border, border + caption}, palette::caption);
        int32_t textTop = border + (caption - BitmapFont::glyphHeight) / 2;
        drawer.drawText(dialog.title, {border + 6, textTop}, palette::white);
    }
    drawer.drawImage(window, {border, border + caption});
}

void DialogSnapshot::write(const std::string& path) const
{
    RgbPicture picture;
    picture.width = image_->width();
    picture.height = image_->height();
    // Widening before multiplying keeps the product out of 32-bit arithmetic.
    picture.samples.reserve(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3);
    for (int32_t y = 0; y < picture.height; ++y) {
        for (int32_t x = 0; x < picture.width; ++x) {
            Pixel pixel = image_->pixel(x, y);
            picture.samples.insert(picture.samples.end(), {pixel.red, pixel.green, pixel.blue});
        }
    }
    try {
        writeRgbPng(picture, path);
    } catch (const std::runtime_error& error) {
        throw ActionError(std::string("snapshot: ") + error.what());
    }
}

void writeDialogSnapshot(ModalDialog& dialog, const std::string& path)
{
    DialogSnapshot(dialog).write(path);
    // Reached only when write did not throw, so the list holds no path of a failed snapshot.
    dialog.manager.snapshots.push_back(path);
}
