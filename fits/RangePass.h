// The range pass: the extremes and the number of the defined values of a
// plane, as it is or stretched.
#pragma once

#include <cstdint>

#include "PlaneView.h"
#include "SampleFormat.h"
#include "Stretch.h"

// NaN to NaN, with none defined, for a plane without a defined value.
struct PlaneRange {
    double minimum;
    double maximum;
    int64_t defined;
};

// A floating-point plane just read, whose null flags are still to be
// settled: its samples and its flags, the plane's own memory, and the pass
// that settles a span of them (SampleFormat's flagSpecials after a read
// without CFITSIO's null test, settleNulls after one with it).
struct UnflaggedSamples {
    void* samples;
    int8_t* nullFlags;
    FlagSpanProc settle;
};

// The range of the samples as they are. With `unflagged`, each span of
// samples has its null flags settled first, and anyFlagged tells whether
// any sample is flagged; integers without an undefined sample need no
// flags at all.
PlaneRange samplesRange(const PlaneView& plane, const UnflaggedSamples* unflagged, bool& anyFlagged);

// The range of the stretched values, given the samples' own (raw).
PlaneRange stretchedRange(const PlaneView& plane, const Stretch& stretch, const PlaneRange& raw);
