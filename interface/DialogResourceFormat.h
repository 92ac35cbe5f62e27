// The dialog resource: one dialog of a module, filed under the dialog's
// resource number, from which the dialog manager builds the dialog and its
// items. On every platform it is an extended dialog template (DIALOGEX),
// byte for byte as the Windows resource compiler writes it: in the ELF
// module's resource archive (type dialogType, ModuleResourceArchive.h) as
// in the Windows module's resource directory. All numbers little-endian;
// a text is UTF-16 up to a zero terminator, each character of the 8-bit
// item texts (Latin-1) one code unit; a name or number is a text, or
// 0xFFFF and a 16-bit number, or 0 for none.
//
//   u16   1, then u16 0xFFFF: an extended template
//   u32   help id 0, then u32 extended style 0
//   u32   style: dialogStyle or captionedDialogStyle
//   u16   item count
//   i16   x, y (0: where the dialog opens is the manager's choice), then
//         width, height, in dialog units
//   name  menu: none; then the window class: none
//   text  the title: empty, which the module sets
//   u16   font size in points, u16 weight 0, u8 italic 0, u8 character set 1
//   text  font name
//   the items, in drawing order (back to front), each on a 4-byte boundary:
//     u32   help id 0, then u32 extended style 0
//     u32   style: child | visible | the item kind's control style (below),
//           and group for the first of a run of radio buttons numbered one
//           after the other and for the item after such a run
//     i16   x, y, width, height, in dialog units
//     u32   item number
//     text  window class of the item kind's control, in capitals
//     name  the item's text; a picture's is the number of the bitmap
//           resource it shows
//     u16   0: no creation data
//
// Nothing follows the last item. Each item kind is one control, a window
// class with a style; a reader knows the kind by the class and the style
// bits under its kindMask.
#pragma once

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

inline constexpr uint32_t dialogStyle = popup | modalFrame | setFont;
inline constexpr uint32_t captionedDialogStyle = dialogStyle | caption | systemMenu;

// The signature word of an extended template, after its version 1.
inline constexpr uint16_t extendedVersion = 1;
inline constexpr uint16_t extendedSignature = 0xFFFF;
// A name or number that is a number: this word, then the number.
inline constexpr uint16_t numberMark = 0xFFFF;
inline constexpr uint8_t defaultCharacterSet = 1;  // DEFAULT_CHARSET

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
