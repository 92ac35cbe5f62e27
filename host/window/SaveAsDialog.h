// The name a picture is saved under, asked of the person: typed as it is
// meant, a path relative to the current directory or an absolute one, with
// the name offered at first selected, so that typing replaces it. Return
// or OK takes the name; Escape, Cancel or the close box give up.
#pragma once

#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input.H>

#include <optional>
#include <string>

class SaveAsDialog : public Fl_Double_Window {
public:
    explicit SaveAsDialog(const std::string& offered);

    // Until the person answers: the name typed, or nothing when they gave up.
    std::optional<std::string> run();

private:
    static void accepted(Fl_Widget* button, void* data);
    static void cancelled(Fl_Widget* widget, void* data);

    // Owned by the window, as its child.
    Fl_Input* name_;
    std::string folderText_;
    bool accepted_ = false;
};
