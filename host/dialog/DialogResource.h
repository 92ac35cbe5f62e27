// A dialog resource of the module, read from the module file's resources:
// what the dialog manager builds a dialog from. It is an extended dialog
// template (DialogResourceFormat.h) on every platform.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DialogResourceFormat.h"
#include "ResourceBytes.h"

struct ItemResource {
    int32_t number = 0;
    ItemKind kind = ItemKind::text;
    std::string text;
    // In dialog units.
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitmap = 0;  // bitmap resource of a picture
};

struct DialogResource {
    int32_t resourceId = 0;
    bool captioned = false;
    // In dialog units.
    int32_t width = 0;
    int32_t height = 0;
    std::string fontName;
    int32_t fontSize = 0;
    std::vector<ItemResource> items;  // in drawing order, back to front
};

// A dialog holds at most this many items: painting visits each of them.
inline constexpr uint16_t largestItemCount = 255;

// Throws ModuleFileError when the resource is damaged: not an extended
// template, no font, a control that is no item kind, a picture without a
// bitmap, a negative size, a dialog larger than the screen, more than
// largestItemCount items, an item that does not lie within the dialog,
// data that ends early, or bytes after the last item.
DialogResource parseDialogResource(int32_t resourceId, const ResourceBytes& bytes);
