// How a dialog's table becomes a dialog template (DialogResourceFormat.h):
// the dialog's style, and each item's control and style. Both the template
// bytes and the resource script are written by it, so the two agree.
#pragma once

#include <cstdint>

#include "DialogResourceFormat.h"
#include "DialogTemplates.h"

uint32_t dialogStyleOf(const DialogTemplate& dialog);
// Throws std::invalid_argument for a kind without a control.
const ItemControl& controlFor(ItemKind kind);
// previous: the item before it in the table, or null for the first.
uint32_t controlStyleOf(const ItemTemplate* previous, const ItemTemplate& item);
