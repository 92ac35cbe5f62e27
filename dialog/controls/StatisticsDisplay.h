// The "Image statistics" group of the import dialog: the loaded plane's
// size, its lowest and highest value, mean and standard deviation, and the
// position and value of the pixel under the pointer in the preview.
#pragma once

#include "LumoSuites.h"

// Group 3 of the dialog init, and again after every plane change: Width and
// Height for the loaded plane, the Min and Max texts, and the X, Y and
// Value readouts, which show 0 until the pointer moves over the preview.
void initStatisticsTexts(LumoDialog dialog);
// Min and Max: the loaded plane's range after the last pass.
void showPlaneRange(LumoDialog dialog);
// Mean and STDEV of the last histogram pass.
void showHistogramStatistics(LumoDialog dialog);

// False for a plane of which no sample is defined: its range then holds no
// value (NaN, or the markers a range starts from, lowest above highest),
// and neither do its statistics and levels, which the dialog shows as
// "Undefined".
bool planeHasDefinedSample();
