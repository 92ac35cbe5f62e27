// What the module knows of the running host's release.
#pragma once

#include <cstdint>

struct HostVersionInfo {
    // The host's major version; 0 when it cannot be determined.
    uint8_t major = 0;
};
