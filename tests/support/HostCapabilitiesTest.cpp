// What each host release takes, from its major version alone.
#include <gtest/gtest.h>

#include <cstdint>

#include "HostCapabilities.h"

namespace {

TEST(HostCapabilitiesTest, OnlyVersionsTwoAndSevenTakeLess)
{
    const struct {
        uint8_t major;
        bool sixteenBitPictures;
        bool sixteenBitTransparency;
        uint16_t sixteenBitOpaque;
    } cases[] = {
        {0, true, true, 65535},  // a version that could not be read
        {2, false, true, 65535},
        {7, true, false, 255},
        {8, true, true, 65535},
        {255, true, true, 65535},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "major version " << static_cast<int>(c.major));
        const HostCapabilities host = HostCapabilities::ofMajorVersion(c.major);
        EXPECT_EQ(host.sixteenBitPictures, c.sixteenBitPictures);
        EXPECT_EQ(host.sixteenBitTransparency, c.sixteenBitTransparency);
        EXPECT_EQ(host.sixteenBitOpaque, c.sixteenBitOpaque);
    }
}

}  // namespace
