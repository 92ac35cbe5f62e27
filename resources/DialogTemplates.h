// The module's dialogs: each dialog's size and its items, in dialog units,
// as the dialog manager builds them. kvf-resources writes them into the
// module file as its dialog resources (DialogResourceFormat.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "DialogResourceFormat.h"
#include "ModuleDialogs.h"

struct ItemTemplate {
    int32_t number;
    ItemKind kind;
    const char* text;
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t bitmap = 0;  // bitmap resource of a picture
};

struct DialogTemplate {
    int32_t resourceId;
    bool captioned;
    int32_t width;
    int32_t height;
    const char* fontName;
    int32_t fontSize;
    const ItemTemplate* items;  // in drawing order, back to front
    size_t itemCount;
};

struct DialogTemplateList {
    const DialogTemplate* first;
    size_t count;
    const DialogTemplate* begin() const { return first; }
    const DialogTemplate* end() const { return first + count; }
};

// Every dialog the module carries.
DialogTemplateList dialogTemplates();
