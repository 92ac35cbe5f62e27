// The stretch controls of the import dialog: the list of stretch functions
// with its a, the black and white level sliders with the texts at their
// ends, the two level edits and Apply. Each reports its change to the
// update chain (UpdateChain.h); the sliders let a level change render once
// their drag ends.
#pragma once

#include <cstdint>
#include <optional>

#include "DialogState.h"
#include "LumoSuites.h"

// The dialog manager keeps every number as a 32-bit float; this is the
// value it gives back for one handed to it.
float dialogValue(double value);

// Level per slider step, in stretched units; 1 for a slider without steps.
double valuePerStep(const LevelScale& scale);
double levelAtPosition(const LevelScale& scale, double position);
// The slider position of a level. Over an empty range (a constant plane)
// every position stands for the same level, so a level above it sits at
// the right end and any other at the left end.
double positionOfLevel(const LevelScale& scale, double level);
// The range the level edits accept: the sample type's, widened to the
// stretched range of the plane, whose levels may lie outside the type's
// range (log(log(image + a)) of 8-bit samples is negative below 10).
void levelLimits(const LevelScale& scale, double& lowest, double& highest);

// A typed level, or nothing when it would cross the other level: the edit
// then goes back to the level in force. Equal levels stand, as a
// threshold. A level beyond the edits' limit is brought to it.
std::optional<double> typedBlackLevel(double black, double white, double lowest);
std::optional<double> typedWhiteLevel(double white, double black, double highest);

// A slider's tracker action: only the release lets the next applied
// levels re-render, so a drag renders once, when it ends.
void noteSliderAction(LevelEditState& state, int32_t action);

// The item's float range; always set before its value, which the dialog
// manager keeps within it.
void setItemRange(LumoItem item, float low, float high);

// Group inits of the import dialog.
void initLevelLabels(LumoDialog dialog);      // group 4: items 12, 11, 27, 29
void initStretchControls(LumoDialog dialog);  // group 6: items 37, 39
void initLevelControls(LumoDialog dialog);    // group 12: items 13, 14, 43, 45, 25; renders the first preview

// The slider span from the plane's current stretched range, every level
// control placed at the dialog's levels, then the levels applied with a
// render. A plane without a defined sample has neither span nor levels.
void refreshLevelControls(LumoDialog dialog);
// The levels into the edits, then what the edits hold into the dialog's
// levels and the image's, so that the preview and the host get the levels
// shown; re-renders when a render is pending.
void applyLevels(double black, double white, LumoDialog dialog);
