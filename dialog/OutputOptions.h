// The two radio groups that decide the form of the image the host
// receives: "Channels" (8 or 16 bits per sample) and "Null values"
// (undefined pixels black, or transparent through a second plane). The
// choices go straight into the import's subject; they never change the
// preview, which is always rendered at 8 bits.
#pragma once

#include <cstdint>

#include "HostCapabilities.h"
#include "LumoSuites.h"

// Whether the user may choose transparent null values: a transparency plane
// can follow, and the host takes one at this depth.
bool transparencyOffered(const HostCapabilities& host, int32_t outputDepth, int32_t outputPlaneCount);

// Group inits of the import dialog, in this order, so that the null values
// see the depth the channels settled.
void initChannels(LumoDialog dialog);    // group 15: items 41, 42
void initNullValues(LumoDialog dialog);  // group 16: items 56, 57

// Enables the null-value radios by what the loaded plane and the depth
// offer; where transparency is no longer offered, "Black" is chosen.
void offerNullValues(LumoDialog dialog);
