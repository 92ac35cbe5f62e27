// The modal import dialog in which the user chooses what the import delivers.
#pragma once

#include <cstdint>

#include "LumoSuites.h"

struct ImportSubject;

// Returns when the user confirmed the dialog with OK; on any other ending
// stores -128 in the plug-in and raises it.
void runImportDialog(const ImportSubject& subject);

// The dialog-wide state at the start of a dialog, and its release at the
// end: pictures destroyed, histogram arrays freed, dialog suites handed back.
void resetDialogState();
void releaseDialogState();

// The init procedure handed to the dialog manager: titles the dialog and
// builds its control groups. Answers 0, or missingItemError when an item
// of a group is missing.
int32_t initImportDialog(LumoDialog dialog);
