// The transfer pass: the stretched plane delivered into the host through its
// parameter block, one row at a time, then the transparency plane that
// hides undefined pixels.
#pragma once

#include <cstdint>

#include "HostCapabilities.h"
#include "HostParams.h"
#include "PlaneView.h"
#include "Stretch.h"

// Delivers the plane in samples of `depth` bits (8 or 16), levelled by the
// stretch, and then the transparency plane when asked. Answers the host's
// answer that stopped the transfer, or 0 when every row was delivered.
int16_t deliverPlane(const PlaneView& plane, const Stretch& stretch, int32_t depth, bool withTransparency,
                     FormatParams& params, const HostCapabilities& host);
