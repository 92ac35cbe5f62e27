/*
 * Puts a row of buttons and a zoom readout above a picture canvas, and handles events until the
 * window closes. The buttons share one callback, which finds the viewer through the button's
 * window and switches on the command number it was given. Zoom commands go to the canvas, whose
 * own callback returns to showZoom, so the readout also follows the wheel and resizing. Saving
 * asks for a path, checks its format and then writes the picture.
 */
#include "PictureViewer.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/fl_ask.H>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>

#include "PictureWriter.h"
#include "SaveAsDialog.h"

namespace {

constexpr int toolbarHeight = 30;
constexpr int buttonHeight = 24;
constexpr int spacing = 3;
constexpr int smallestWidth = 420;
constexpr int smallestHeight = 240;
// Of the screen, at most, at first.
constexpr double screenShare = 0.8;
constexpr double zoomStep = 2.0;

std::string baseName(const std::string& path)
{
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file's name with everything from its first dot on replaced, so that
// m31.fits.gz suggests m31.png.
std::string pictureName(const std::string& file)
{
    std::string name = baseName(file);
    size_t dot = name.find('.');
    // A name that starts with a dot is kept whole, since cutting there would leave nothing: .sky
    // becomes .sky.png.
    return (dot == std::string::npos || dot == 0 ? name : name.substr(0, dot)) + ".png";
}

// Why a save did not happen, on the terminal and in a message box.
void sayNotSaved(const std::string& why)
{
    std::fprintf(stderr, "tessary-host: %s\n", why.c_str());
    fl_alert("%s", why.c_str());
}

}  // namespace

void PictureViewer::addButton(int& x, int width, const char* label, int shortcut, Command command)
{
    auto* button = new Fl_Button(x, spacing, width, buttonHeight, label);
    button->shortcut(shortcut);
    button->callback(commanded, static_cast<long>(command));
    // x belongs to the caller, so each call moves the place of the next button: 3, 56, 109 and so
    // on.
    x += width + spacing;
}

void PictureViewer::commanded(Fl_Widget* button, long command)
{
    // The cast holds because the buttons are made as direct children of the viewer, and of no
    // other window.
    auto* viewer = static_cast<PictureViewer*>(button->window());
    switch (static_cast<Command>(command)) {
    case Command::fit: viewer->canvas_->fit(); break;
    case Command::actualSize: viewer->canvas_->actualSize(); break;
    case Command::zoomOut: viewer->canvas_->zoomBy(1 / zoomStep); break;
    case Command::zoomIn: viewer->canvas_->zoomBy(zoomStep); break;
    case Command::saveAs: viewer->saveAs(); break;
    }
}

PictureViewer::PictureViewer(const Picture& picture, const std::string& file)
    : Fl_Double_Window(std::clamp(picture.width, smallestWidth, static_cast<int>(Fl::w() * screenShare)),
                       std::clamp(picture.height + toolbarHeight, smallestHeight, static_cast<int>(Fl::h() * screenShare))),
      picture_(picture),
      suggestedName_(pictureName(file))
{
    // Copied, because the string is a temporary that is gone after this statement.
    copy_label(baseName(file).c_str());
    int x = spacing;
    addButton(x, 50, "Fit", 'f', Command::fit);
    addButton(x, 50, "1:1", '1', Command::actualSize);
    addButton(x, 30, "-", '-', Command::zoomOut);
    addButton(x, 30, "+", '+', Command::zoomIn);
    addButton(x, 80, "Save As\u2026", FL_CTRL + 's', Command::saveAs);
    zoomText_ = new Fl_Box(x, spacing, 70, buttonHeight);
    zoomText_->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
    // Made after the readout, which the canvas's callback writes to.
    canvas_ = new PictureCanvas(0, toolbarHeight, w(), h() - toolbarHeight, picture);
    canvas_->callback([](Fl_Widget*, void* data) { static_cast<PictureViewer*>(data)->showZoom(); }, this);
    end();
    // The canvas takes up changes in height, while the toolbar above it keeps its own.
    resizable(canvas_);
    size_range(smallestWidth, smallestHeight);
    // The canvas set its first zoom before it had a callback, so the readout is filled here.
    showZoom();
}

void PictureViewer::run()
{
    show();
    // Closing the window hides it, which ends the loop; the viewer itself lives on until its owner
    // destroys it.
    while (shown())
        Fl::wait();
}

void PictureViewer::showZoom()
{
    char text[32];
    // Rounded to a tenth of a percent: a zoom of 1/64 is 15.625 thousandths, rounds to 16 and
    // shows as 1.6%.
    std::snprintf(text, sizeof text, "%g%%", std::round(canvas_->zoom() * 1000) / 10);
    zoomText_->copy_label(text);
}

// The name typed is offered again next time, so that a save that failed
// can be mended.
void PictureViewer::saveAs()
{
    std::optional<std::string> chosen = SaveAsDialog(suggestedName_).run();
    // Without a chosen path, the suggested name stays as it was.
    if (!chosen)
        return;
    const std::string& path = *chosen;
    suggestedName_ = path;
    if (!pictureFormatKnown(path)) {
        sayNotSaved(path + ": save as a .png or .pam file");
        return;
    }
    try {
        writePicture(picture_, path, defaultPictureThreads());
        std::printf("wrote %s\n", path.c_str());
        // Flushed so that the line appears while the viewer is still open, even when the output is
        // a pipe.
        std::fflush(stdout);
    } catch (const std::runtime_error& error) {
        sayNotSaved(std::string("the picture was not saved: ") + error.what());
    }
}
