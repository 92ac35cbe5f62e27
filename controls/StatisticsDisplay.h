// The "Image statistics" group of the import dialog: the loaded plane's
// size, its lowest and highest value, mean and standard deviation, and the
// position and value of the pixel under the pointer in the preview.
#pragma once

#include "LumoSuites.h"

// Group 3 of the dialog init, and again after every plane change: Width and
// Height for the loaded plane, the Min and Max texts, and the X, Y and
// Value readouts, which show 0 until the pointer moves over the preview.
void initStatisticsTexts(LumoDialog dialog);
// Mean and STDEV of the last histogram pass.
void showHistogramStatistics(LumoDialog dialog);
