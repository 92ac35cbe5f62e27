// The module's dialog resources: each dialog's size and its items, in
// dialog units, as the dialog manager builds them. Constant data only, so
// that reading it allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>

enum class ItemKind {
    defaultButton,  // push button that Return presses
    button,
    pane,  // framed area that the module draws
    text,
    centeredText,
    slider,
    dropDownList,
    groupBox,
    edit,
    radioButton,  // consecutive numbers adjacent in the table form one group
    checkBox,
    multiLineCheckBox,  // its text wraps and is aligned to the top
    picture,            // shows a bitmap resource
};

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

inline constexpr int32_t aboutDialogResource = 16000;
inline constexpr int32_t importDialogResource = 16001;
inline constexpr int32_t aboutBitmapResource = 1;

// Null for a resource the module does not carry.
const DialogTemplate* findDialogTemplate(int32_t resourceId);
