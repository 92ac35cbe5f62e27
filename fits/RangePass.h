// The range pass: the extremes and the number of the defined values of a
// plane, as it is or stretched.
#pragma once

#include <cstdint>

#include "PlaneView.h"
#include "Stretch.h"

// NaN to NaN, with none defined, for a plane without a defined value.
struct PlaneRange {
    double minimum;
    double maximum;
    int64_t defined;
};

// A plane just read without CFITSIO's null test, whose floating-point
// specials are still to be flagged: its samples and its flags, the plane's
// own memory.
struct UnflaggedSamples {
    void* samples;
    int8_t* nullFlags;
};

// The range of the samples as they are. With `unflagged`, each span of
// samples has its specials flagged first (SampleFormat's flagSpecials), and
// anyFlagged tells whether any was; integers without an undefined sample
// need no flags at all.
PlaneRange samplesRange(const PlaneView& plane, const UnflaggedSamples* unflagged, bool& anyFlagged);

// The range of the stretched values, given the samples' own (raw).
PlaneRange stretchedRange(const PlaneView& plane, const Stretch& stretch, const PlaneRange& raw);
