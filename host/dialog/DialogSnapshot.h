// A dialog as a person would see it on the screen: its window freshly
// painted, inside a border and, for a captioned dialog, under a title bar.
#pragma once

#include <memory>
#include <string>

#include "DialogImage.h"

class ModalDialog;

class DialogSnapshot {
public:
    // Paints the dialog, which runs the module's draw procedures.
    explicit DialogSnapshot(ModalDialog& dialog);

    const DialogImage& image() const { return *image_; }
    // An 8-bit RGB PNG; throws ActionError when it cannot be written.
    void write(const std::string& path) const;

    static constexpr int32_t border = 1;
    static constexpr int32_t captionHeight = 20;

private:
    std::unique_ptr<DialogImage> image_;
};

// Takes a snapshot of the dialog and writes it.
void writeDialogSnapshot(ModalDialog& dialog, const std::string& path);
