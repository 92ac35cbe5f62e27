// What the running host takes, from its major version: the one place where
// the host's version decides what the module offers and delivers.
#pragma once

#include <cstdint>

struct HostCapabilities {
    // Hosts of major version 2 take 8-bit pictures only.
    bool sixteenBitPictures = true;
    // Hosts of major version 7 take no transparency plane with a 16-bit
    // picture from the user's choice ...
    bool sixteenBitTransparency = true;
    // ... and take 255 as opaque at either depth.
    uint16_t sixteenBitOpaque = UINT16_MAX;

    // A major version of 0 is a host whose version could not be read.
    static HostCapabilities ofMajorVersion(uint8_t major);
};
