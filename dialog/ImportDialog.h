// The modal import dialog in which the user chooses what the import delivers.
#pragma once

class FitsFormatPlugin;

// Returns when the user confirmed the dialog with OK; on any other ending
// stores -128 in the plug-in and raises it.
void runImportDialog(FitsFormatPlugin& plugin);
