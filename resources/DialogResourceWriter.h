// The bytes of a dialog resource (DialogResourceFormat.h), written from
// the dialog's table.
#pragma once

#include <cstdint>
#include <vector>

#include "DialogTemplates.h"

// Throws std::out_of_range for a number the format cannot hold and
// std::length_error for a text longer than 255 characters.
std::vector<uint8_t> dialogResourceBytes(const DialogTemplate& dialog);
