// The dialog resource (type DLOG, ModuleResourceArchive.h): one dialog of
// a module, filed under the dialog's resource number, from which the
// dialog manager builds the dialog and its items. All numbers are
// little-endian; a text is one length byte and that many characters,
// without terminator.
//
//   u16   format version: dialogResourceVersion
//   u16   flags: dialogCaptioned, or 0
//   i16   width, then height, in dialog units
//   u16   font size in points, then the font name as a text
//   u16   item count
//   the items, in drawing order (back to front), each:
//     i16   item number
//     u8    kind: an ItemKind
//     i16   x, y, width, height, in dialog units
//     i16   bitmap resource a picture shows, else 0
//     text  the item's text
//
// Nothing follows the last item.
#pragma once

#include <cstdint>

inline constexpr uint16_t dialogResourceVersion = 1;
inline constexpr uint16_t dialogCaptioned = 0x1;  // the dialog has a title bar

enum class ItemKind : uint8_t {
    defaultButton = 0,  // push button that Return presses
    button = 1,
    pane = 2,  // framed area that the module draws
    text = 3,
    centeredText = 4,
    slider = 5,
    dropDownList = 6,
    groupBox = 7,
    edit = 8,
    radioButton = 9,  // consecutive numbers adjacent in the table form one group
    checkBox = 10,
    multiLineCheckBox = 11,  // its text wraps and is aligned to the top
    picture = 12,            // shows a bitmap resource
};
inline constexpr ItemKind lastItemKind = ItemKind::picture;
