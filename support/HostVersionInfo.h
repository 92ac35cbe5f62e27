// What the module knows of the running host's release.
#pragma once

#include <cstdint>

struct HostVersionInfo {
    // The host's major version; 0 when it cannot be determined.
    uint8_t major = 0;
};

// Clears the record and fills in the major version from the version resource
// of the running executable. Answers 0, or -108 when no buffer for the
// version data can be had; a missing or unreadable version leaves major 0.
int16_t readHostVersion(HostVersionInfo& record);
