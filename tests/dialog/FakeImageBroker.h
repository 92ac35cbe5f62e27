// A suite broker for unit tests of the dialog's state: it hands out the
// nine dialog-manager suites, of which only the Image suite works, and
// records the order in which suites come back. Images are plain records of
// their size; a picture area at or above refuseFromArea is refused, as a
// dialog manager out of memory would. Only one may exist at a time; while
// it does, it is the broker of the current call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "LumoSuites.h"

class FakeImageBroker {
public:
    FakeImageBroker();
    ~FakeImageBroker();
    FakeImageBroker(const FakeImageBroker&) = delete;
    FakeImageBroker& operator=(const FakeImageBroker&) = delete;

    int liveImages() const { return liveImages_; }

    int64_t refuseFromArea = 0;  // 0: every picture is made
    std::vector<std::string> released;

private:
    static BrokerError acquireSuite(const char* name, int32_t version, const void** table);
    static BrokerError releaseSuite(const char* name, int32_t version);
    static LumoImage create(int32_t width, int32_t height);
    static void destroy(LumoImage image);
    static int32_t width(LumoImage image);
    static int32_t height(LumoImage image);

    static FakeImageBroker* active;

    SuiteBroker broker_{};
    int liveImages_ = 0;
};
