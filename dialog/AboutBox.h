// The about box: the about picture with the module's version drawn on it,
// closed by a click on the picture.
#pragma once

#include <cstdint>

#include "LumoSuites.h"

// Shows the box when the host has a dialog manager and gave a plug-in
// reference; the dialog suites are handed back however it ends.
void showAboutBox(void* pluginRef);

// The init procedure: fits the box to the picture around its centre and
// hooks up the picture. Answers 0, or missingItemError without a picture.
int32_t initAboutBox(LumoDialog dialog);
// A click on the picture ends the box with the picture's number.
void onAboutClicked(LumoItem item, LumoNotifier notifier);
// The bitmap, then the version over it.
void drawAboutPicture(LumoItem item, LumoDrawer drawer);
