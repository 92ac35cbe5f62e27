// What the dialog manager hands an item's procedures for one event: the
// notifier of a notification and the tracker of a pointer action. Both
// live for the duration of the call.
#pragma once

#include <cstdint>

#include "LumoSuites.h"

struct LumoNotifierRecord {
    const char* kind;  // lumoUserChangedNotifier or lumoProgramChangedNotifier
};

struct LumoTrackerRecord {
    int32_t action;    // lumoTrack...
    LumoPoint point;   // in the item's pixels
    bool defaultDone;  // the default tracking ran for this action
};
