/*
 * Builds a modal window with a text field and two buttons, then processes events until that window
 * is hidden. The callbacks report back only through accepted_ and by hiding the window. Nothing
 * clears accepted_ again, so one object serves one run.
 */
#include "SaveAsDialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Return_Button.H>

#include <filesystem>
#include <system_error>

namespace {

constexpr int width = 520;
constexpr int height = 112;
constexpr int margin = 10;
constexpr int lineHeight = 24;
constexpr int buttonWidth = 80;

}  // namespace

SaveAsDialog::SaveAsDialog(const std::string& offered) : Fl_Double_Window(width, height, "Save As\u2026")
{
    std::error_code error;
    // The error_code overload does not throw; a failure only changes the prompt's wording.
    const std::filesystem::path folder = std::filesystem::current_path(error);
    folderText_ = "Save the picture as a .png or .pam file (a relative path starts in " +
                  (error ? std::string("the current directory") : folder.string()) + "):";
    auto* folderBox = new Fl_Box(margin, margin, width - 2 * margin, lineHeight);
    folderBox->align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT | FL_ALIGN_CLIP);
    // The label keeps this pointer without copying, so the text lives in a member.
    folderBox->label(folderText_.c_str());
    name_ = new Fl_Input(margin, margin + lineHeight + 4, width - 2 * margin, lineHeight);
    name_->value(offered.c_str());
    // Cursor at the end and mark at 0 select the whole name.
    name_->position(name_->size(), 0);
    // OK starts at 520 - 2 * 90 = 340 and Cancel at 430, leaving a 10-pixel gap.
    auto* ok = new Fl_Return_Button(width - 2 * (buttonWidth + margin), height - margin - lineHeight, buttonWidth,
                                    lineHeight, "OK");
    ok->callback(accepted, this);
    auto* cancel = new Fl_Button(width - buttonWidth - margin, height - margin - lineHeight, buttonWidth, lineHeight,
                                 "Cancel");
    cancel->callback(cancelled, this);
    end();
    // FLTK calls the window's own callback for Escape and the close box.
    callback(cancelled, this);
    set_modal();
}

std::optional<std::string> SaveAsDialog::run()
{
    show();
    name_->take_focus();
    while (shown())
        Fl::wait();
    if (!accepted_)
        return std::nullopt;
    return std::string(name_->value());
}

// An empty name is no answer yet.
void SaveAsDialog::accepted(Fl_Widget*, void* data)
{
    auto* dialog = static_cast<SaveAsDialog*>(data);
    if (dialog->name_->size() == 0)
        return;
    dialog->accepted_ = true;
    dialog->hide();
}

void SaveAsDialog::cancelled(Fl_Widget*, void* data)
{
    static_cast<SaveAsDialog*>(data)->hide();
}
