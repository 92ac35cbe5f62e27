// The bytes of a dialog resource, an extended dialog template
// (DialogResourceFormat.h), written from the dialog's table: the bytes the
// Windows resource compiler makes of the resource script's dialog.
#pragma once

#include <cstdint>
#include <vector>

#include "DialogTemplates.h"

// Throws std::out_of_range for a number the template cannot hold.
std::vector<uint8_t> dialogTemplateBytes(const DialogTemplate& dialog);
