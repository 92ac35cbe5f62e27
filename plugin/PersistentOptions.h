// The record the host keeps for the module between calls, in a host handle
// whose value lives in the data word: the dialog choices that persist from
// one import to the next and the live plug-in object.
#pragma once

#include "DialogChoices.h"

class FitsFormatPlugin;

struct PersistentOptions : DialogChoices {
    FitsFormatPlugin* plugin;
};

inline constexpr PersistentOptions initialPersistentOptions = {{1, 1, 1, 1, 0}, nullptr};
