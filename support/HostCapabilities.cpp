/*
 * Starts from full capabilities and takes away what major versions 2 and 7 lack.
 */
#include "HostCapabilities.h"

namespace {

constexpr uint8_t eightBitOnlyHost = 2;
constexpr uint8_t eightBitTransparencyHost = 7;
constexpr uint16_t eightBitOpaque = 255;

}  // namespace

HostCapabilities HostCapabilities::ofMajorVersion(uint8_t major)
{
    HostCapabilities host;
    // Version 0, a version that could not be read, keeps every default.
    host.sixteenBitPictures = major != eightBitOnlyHost;
    if (major == eightBitTransparencyHost) {
        host.sixteenBitTransparency = false;
        host.sixteenBitOpaque = eightBitOpaque;
    }
    return host;
}
