// A window that shows the picture an import delivered, under the name of
// the file it came from: fitted to the window at first, at 1:1 or zoomed
// in and out on request, and saved as PNG or PAM from "Save As…", written
// as -o writes it.
#pragma once

#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>

#include <string>

#include "PictureCanvas.h"
#include "PictureReceiver.h"

class PictureViewer : public Fl_Double_Window {
public:
    // The picture must outlive the viewer.
    PictureViewer(const Picture& picture, const std::string& file);

    // Until the person closes the window.
    void run();

private:
    enum class Command { fit, actualSize, zoomOut, zoomIn, saveAs };

    void addButton(int& x, int width, const char* label, int shortcut, Command command);
    static void commanded(Fl_Widget* button, long command);
    void saveAs();
    void showZoom();

    const Picture& picture_;
    std::string suggestedName_;
    // Owned by the window, as its children.
    PictureCanvas* canvas_;
    Fl_Box* zoomText_;
};
