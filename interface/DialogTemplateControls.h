// How a Windows dialog template (a DIALOGEX resource) holds the items of a
// dialog resource (DialogResourceFormat.h): each item kind is one control,
// a window class with a style, and the kind is read back from the class and
// the style bits under kindMask. The Windows build's resource script is
// written from this table, and its host reads its dialogs by it.
#pragma once

#include <cstdint>

#include "DialogResourceFormat.h"

struct ItemControl {
    ItemKind kind;
    const char* windowClass;
    uint32_t style;  // the control's own style bits, without WS_CHILD and WS_VISIBLE
    uint32_t kindMask;
};

namespace dialog_template {

// Window styles.
inline constexpr uint32_t child = 0x40000000;    // WS_CHILD
inline constexpr uint32_t visible = 0x10000000;  // WS_VISIBLE
inline constexpr uint32_t popup = 0x80000000;    // WS_POPUP
inline constexpr uint32_t caption = 0x00C00000;  // WS_CAPTION
inline constexpr uint32_t systemMenu = 0x00080000;  // WS_SYSMENU
inline constexpr uint32_t border = 0x00800000;   // WS_BORDER
inline constexpr uint32_t verticalScroll = 0x00200000;  // WS_VSCROLL
inline constexpr uint32_t group = 0x00020000;    // WS_GROUP
inline constexpr uint32_t tabStop = 0x00010000;  // WS_TABSTOP
// Dialog styles.
inline constexpr uint32_t setFont = 0x00000040;    // DS_SETFONT
inline constexpr uint32_t modalFrame = 0x00000080;  // DS_MODALFRAME

// The signature word of an extended template, after its version 1.
inline constexpr uint16_t extendedVersion = 1;
inline constexpr uint16_t extendedSignature = 0xFFFF;

// The predefined window classes a template may name by number.
struct PredefinedClass {
    uint16_t ordinal;
    const char* name;
};
inline constexpr PredefinedClass predefinedClasses[] = {
    {0x0080, "Button"}, {0x0081, "Edit"},      {0x0082, "Static"},
    {0x0083, "ListBox"}, {0x0084, "ScrollBar"}, {0x0085, "ComboBox"},
};

inline constexpr uint32_t buttonKindMask = 0x0000200F;  // BS_TYPEMASK and BS_MULTILINE
inline constexpr uint32_t staticKindMask = 0x0000001F;  // SS_TYPEMASK

inline constexpr ItemControl itemControls[] = {
    {ItemKind::defaultButton, "Button", 0x00000001 | tabStop, buttonKindMask},  // BS_DEFPUSHBUTTON
    {ItemKind::button, "Button", 0x00000000 | tabStop, buttonKindMask},         // BS_PUSHBUTTON
    {ItemKind::pane, "Static", 0x0000000D | border, staticKindMask},            // SS_OWNERDRAW
    {ItemKind::text, "Static", 0x00000000, staticKindMask},                     // SS_LEFT
    {ItemKind::centeredText, "Static", 0x00000001, staticKindMask},             // SS_CENTER
    {ItemKind::slider, "msctls_trackbar32", 0x00000018 | tabStop, 0},           // TBS_BOTH | TBS_NOTICKS
    {ItemKind::dropDownList, "ComboBox", 0x00000003 | verticalScroll | tabStop, 0},  // CBS_DROPDOWNLIST
    {ItemKind::groupBox, "Button", 0x00000007, buttonKindMask},                 // BS_GROUPBOX
    {ItemKind::edit, "Edit", 0x00000080 | border | tabStop, 0},                 // ES_AUTOHSCROLL
    {ItemKind::radioButton, "Button", 0x00000009 | tabStop, buttonKindMask},    // BS_AUTORADIOBUTTON
    {ItemKind::checkBox, "Button", 0x00000003 | tabStop, buttonKindMask},       // BS_AUTOCHECKBOX
    // BS_AUTOCHECKBOX | BS_MULTILINE | BS_TOP
    {ItemKind::multiLineCheckBox, "Button", 0x00002403 | tabStop, buttonKindMask},
    // SS_BITMAP; the control's text is the bitmap resource's number.
    {ItemKind::picture, "Static", 0x0000000E, staticKindMask},
};

}  // namespace dialog_template
