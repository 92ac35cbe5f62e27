// The host's version as the module reads it on Windows: from the version
// record of the running executable, through GetModuleFileNameA and the
// system's version calls. This program carries the record of a host of
// FileVersion 7.0, the one the host build tessary-host-7.0.exe carries.
#include <gtest/gtest.h>

#include "HostVersionInfo.h"

namespace {

TEST(HostVersionWin32, TheExecutablesRecordGivesTheMajorVersion)
{
    HostVersionInfo version;
    version.major = 99;
    readHostVersion(version);
    EXPECT_EQ(version.major, 7);
}

}  // namespace
