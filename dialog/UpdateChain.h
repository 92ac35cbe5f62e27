// The import dialog's update chain: what follows each kind of change the
// controls report, in one place and in the dialog's order. A change of
// stretch function, of a or of plane runs the whole chain: histogram pass,
// histogram display, level controls, levels into the image, preview render;
// a change of levels runs only the last two.
#pragma once

#include "LumoSuites.h"

enum class DialogChange {
    stretch,  // the image holds another function or another a
    plane,    // another plane of the image shown is loaded
    image,    // a plane of another image is loaded
    levels,   // the dialog's histogram holds the new levels
};

void runUpdateChain(LumoDialog dialog, DialogChange change);
