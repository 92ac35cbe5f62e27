// The floating-point state across calls from the host: inside an entry the
// module's, around a call into the host and after the entry the host's,
// whatever the host keeps; the passes' workers compute in their caller's.
#include <gtest/gtest.h>

#include <mutex>
#include <vector>

#include "FloatingPointState.h"
#include "ModuleEntry.h"
#include "WorkerThreads.h"

namespace {

constexpr uint16_t x87Faults = 0x01 | 0x04 | 0x08;     // invalid, division by zero, overflow
constexpr uint32_t sseFaults = 0x0080 | 0x0200 | 0x0400;

struct HostState {
    const char* name;
    FloatingPointControls controls;
};

const HostState hostStates[] = {
    {"24-bit x87 precision, rounding down", {0x047F, 0x3F80}},
    {"flush to zero, denormals are zero, rounding up", {0x0A7F, 0x5F80 | 0x8000 | 0x0040}},
    {"exceptions unmasked", {0x037F & ~x87Faults, 0x1F80 & ~sseFaults}},
};

bool operator==(const FloatingPointControls& a, const FloatingPointControls& b)
{
    return a.x87 == b.x87 && a.sse == b.sse;
}

uint16_t x87Flags()
{
    uint16_t status = 0;
    __asm__ volatile("fnstsw %0" : "=m"(status));
    return status & 0x3F;
}

// Puts the test's own state back however a case ends.
class OwnState {
public:
    OwnState() : own_(FloatingPointEnvironment::save()) {}
    ~OwnState() { own_.restore(); }
    OwnState(const OwnState&) = delete;
    OwnState& operator=(const OwnState&) = delete;

private:
    FloatingPointEnvironment own_;
};

TEST(ModuleEntry, TheModuleComputesInItsStateAndTheHostHasItsOwnWheneverItRuns)
{
    for (const HostState& host : hostStates) {
        SCOPED_TRACE(host.name);
        const OwnState own;
        __asm__ volatile("fnclex");
        host.controls.install();
        FloatingPointControls inside{}, lent{}, afterLent{}, after{};
        uint16_t flagsAfter = 0;
        {
            const ModuleEntry entry;
            inside = FloatingPointControls::current();
            // Raises division by zero, masked in the module's state.
            volatile double zero = 0.0;
            volatile double infinite = 1.0 / zero;
            (void)infinite;
            {
                const CallIntoHost call;
                lent = FloatingPointControls::current();
            }
            afterLent = FloatingPointControls::current();
        }
        after = FloatingPointControls::current();
        flagsAfter = x87Flags();
        moduleFloatingPoint.install();

        EXPECT_TRUE(inside == moduleFloatingPoint);
        EXPECT_TRUE(lent == host.controls);
        EXPECT_TRUE(afterLent == moduleFloatingPoint);
        // Exactly the host's, without the flag the module raised.
        EXPECT_TRUE(after == host.controls) << std::hex << after.x87 << " " << after.sse;
        EXPECT_EQ(flagsAfter, 0);
    }
}

TEST(ModuleEntry, WorkersComputeInTheStateOfThePassesCaller)
{
    const OwnState own;
    std::mutex seenLock;
    std::vector<FloatingPointControls> seen;
    auto compute = [&](int32_t, int32_t) {
        const FloatingPointControls controls = FloatingPointControls::current();
        const std::lock_guard<std::mutex> lock(seenLock);
        seen.push_back(controls);
    };
    auto finish = [](int32_t) { return true; };
    auto allAre = [&](const FloatingPointControls& expected) {
        for (const FloatingPointControls& controls : seen)
            if (!(controls == expected))
                return false;
        return seen.size() == 40;
    };

    const FloatingPointControls caller = hostStates[0].controls;
    caller.install();
    {
        const ModuleEntry entry;
        WorkerThreads::run(4, 40, 8, compute, finish);
    }
    moduleFloatingPoint.install();
    EXPECT_TRUE(allAre(moduleFloatingPoint));

    seen.clear();
    caller.install();
    WorkerThreads::run(4, 40, 8, compute, finish);
    moduleFloatingPoint.install();
    EXPECT_TRUE(allAre(caller));
}

}  // namespace
