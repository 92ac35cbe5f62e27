#include "DesktopDialogs.h"

#include <FL/Fl.H>
#include <FL/fl_ask.H>
#include <FL/x.H>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "DialogWindow.h"
#include "ItemPainter.h"
#include "PictureViewer.h"

namespace {

// Xlib's own handler prints its own words and exits 1. Nothing can be
// shown or asked any more, and the module may be inside a call: the
// process ends here, without running destructors against a dead display.
int lostDisplay(Display* display)
{
    std::fflush(stdout);
    std::fprintf(stderr, "tessary-host: lost the X display \"%s\"; the X server went away or closed the connection\n",
                 DisplayString(display));
    std::fflush(stderr);
    _exit(2);
}

}  // namespace

DesktopDialogs::DesktopDialogs(ActionScript* script) : script_(script)
{
    // The toolkit would end the program on a display it cannot open.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        throw std::runtime_error(std::string("cannot open the X display \"") + XDisplayName(nullptr) + "\"");
    fl_open_display(display);
    XSetIOErrorHandler(lostDisplay);
    // The message boxes are the host's, as the editor's would be its own.
    fl_message_title_default("tessary-host");
    // Full colour, so that the module's pixels reach the screen as they are.
    Fl::visual(FL_RGB);
    Fl::scheme("gtk+");
    constexpr Pixel face = ItemPainter::dialogBackground;
    Fl::background(face.red, face.green, face.blue);
}

DesktopDialogs::~DesktopDialogs()
{
    fl_close_display();
}

void DesktopDialogs::run(ModalDialog& dialog)
{
    DialogWindow window(dialog);
    window.run(script_);
}

void DesktopDialogs::view(const Picture& picture, const std::string& file)
{
    PictureViewer viewer(picture, file);
    viewer.run();
}

void DesktopDialogs::alert(const std::string& message)
{
    fl_alert("%s", message.c_str());
}
