#include "DialogControls.h"

#include <stdexcept>

namespace dt = dialog_template;

namespace {

// Radio buttons in a row, numbered one after the other, are one group; a
// dialog manager moves the check within a group, which runs from a control
// marked as its first to the next control so marked.
bool startsGroup(const ItemTemplate* previous, const ItemTemplate& item)
{
    bool radio = item.kind == ItemKind::radioButton;
    bool afterRadio = previous != nullptr && previous->kind == ItemKind::radioButton;
    if (radio)
        return !afterRadio || previous->number + 1 != item.number;
    return afterRadio;
}

}  // namespace

uint32_t dialogStyleOf(const DialogTemplate& dialog)
{
    return dialog.captioned ? dt::captionedDialogStyle : dt::dialogStyle;
}

const ItemControl& controlFor(ItemKind kind)
{
    for (const ItemControl& control : dt::itemControls)
        if (control.kind == kind)
            return control;
    throw std::invalid_argument("an item kind without a control");
}

uint32_t controlStyleOf(const ItemTemplate* previous, const ItemTemplate& item)
{
    uint32_t style = dt::child | dt::visible | controlFor(item.kind).style;
    if (startsGroup(previous, item))
        style |= dt::group;
    return style;
}
