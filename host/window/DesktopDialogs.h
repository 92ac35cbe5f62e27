// The stand-in dialog manager on the desktop: each dialog it runs opens
// as a top-level window of the X display, with a real widget for each of
// its items, and the person at the screen is its user. The items' models,
// the module's procedures and everything they decide stay with the dialog
// manager; the windows only show them and turn input into user actions.
#pragma once

#include <string>

class ActionScript;
class ModalDialog;
struct Picture;

class DesktopDialogs {
public:
    // Connects to the X display that DISPLAY names; throws
    // std::runtime_error when it cannot. A script, when given, acts first
    // in each dialog, one action after the other on the screen, and the
    // person goes on from where it stops. Should the display go away
    // later, the program says so and ends with exit code 2.
    explicit DesktopDialogs(ActionScript* script);
    ~DesktopDialogs();
    DesktopDialogs(const DesktopDialogs&) = delete;
    DesktopDialogs& operator=(const DesktopDialogs&) = delete;

    // The user of the dialog manager: shows the dialog until it ends.
    // Throws ActionError when a script's action fails.
    void run(ModalDialog& dialog);

    // Shows a picture received from the file in a viewer window, until
    // the person closes it.
    void view(const Picture& picture, const std::string& file);

    // Shows the module's alert in a message box, until the person closes it.
    void alert(const std::string& message);

private:
    ActionScript* script_;
};
