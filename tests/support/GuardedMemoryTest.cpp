// The module's allocation operators, seen from outside: every block comes
// from the host's broker, framed by guards and registered, and what goes
// wrong is reported on the debug channel.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HostServices.h"

namespace {

// Guards around the caller's area; the front one is widened to keep the
// area aligned for 64-bit objects.
constexpr uint32_t frontLength = sizeof(void*) == 4 ? 4 : 16;
// What each block costs beyond the requested size: 16 + 4 = 20 bytes with 64-bit pointers, 4 + 4 =
// 8 with 32-bit ones.
constexpr uint32_t blockOverhead = frontLength + 4;

// Holds the probe module open and gives access to its exported functions. Closing the module is
// part of what is tested, because the report on leftover blocks appears at unload.
class Probe {
public:
    Probe()
    {
        // RTLD_LOCAL keeps the module's symbols, its allocation operators among them, out of the
        // lookup of libraries loaded later. A constructor cannot use the ASSERT_ macros, so a
        // failed load throws.
        handle_ = dlopen(PROBE_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        if (handle_ == nullptr)
            throw std::runtime_error(dlerror());
        probeNew = reinterpret_cast<decltype(probeNew)>(dlsym(handle_, "ProbeNew"));
        probeDelete = reinterpret_cast<decltype(probeDelete)>(dlsym(handle_, "ProbeDelete"));
        registeredCount = reinterpret_cast<decltype(registeredCount)>(dlsym(handle_, "ProbeRegisteredCount"));
        containers = reinterpret_cast<decltype(containers)>(dlsym(handle_, "ProbeContainers"));
    }
    ~Probe() { unload(); }
    // Clearing the handle makes a second call do nothing, so a test may unload early and leave the
    // destructor to run. The function pointers keep their old values and must not be called
    // afterwards.
    void unload()
    {
        if (handle_ != nullptr)
            dlclose(handle_);
        handle_ = nullptr;
    }

    // Answers 0 or an error code and hands the area over through the last parameter, which is null
    // after a failure. The release below returns nothing, so its problems show only on the debug
    // channel and in the counts.
    int16_t (*probeNew)(SuiteBroker*, uint32_t, void**) = nullptr;
    void (*probeDelete)(SuiteBroker*, void*) = nullptr;
    int32_t (*registeredCount)() = nullptr;
    int32_t (*containers)(SuiteBroker*) = nullptr;

private:
    void* handle_ = nullptr;
};

class GuardedMemory : public testing::Test {
protected:
    // The members are built before SetUp runs, so the module is already loaded when the variable
    // that names its debug file is set.
    void SetUp() override
    {
        // mkstemp replaces the X's in place, so this has to be a writable array. Only the name is
        // kept; the descriptor is closed at once.
        char pattern[] = "/tmp/guarded-memory-XXXXXX";
        int fd = mkstemp(pattern);
        ASSERT_GE(fd, 0);
        close(fd);
        debugPath_ = pattern;
        setenv("TESSARY_DEBUG_OUTPUT", debugPath_.c_str(), 1);
    }
    // This runs before probe is destroyed, so a test that checks the unload report must call
    // probe.unload() itself while the file still exists.
    void TearDown() override
    {
        unsetenv("TESSARY_DEBUG_OUTPUT");
        std::remove(debugPath_.c_str());
    }

    // Returns everything written since the file was last truncated, not just the latest message,
    // hence the calls to clearDebugOutput between steps.
    std::string debugOutput() const
    {
        std::ifstream in(debugPath_);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void clearDebugOutput() const { std::ofstream(debugPath_, std::ios::trunc); }

    void* allocate(uint32_t size)
    {
        void* area = nullptr;
        EXPECT_EQ(probe.probeNew(services.broker(), size, &area), 0);
        return area;
    }

    // The order matters: probe is destroyed first, so the module is unloaded while the broker and
    // its blocks still exist.
    HostServices services;
    Probe probe;

private:
    std::string debugPath_;
};

TEST_F(GuardedMemory, BlocksAreFramedByGuardsAndRegistered)
{
    // A request for no bytes still yields a distinct block, made of guards alone and with a
    // registry entry of its own.
    void* empty = allocate(0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(services.blockRequests.back(), blockOverhead);
    EXPECT_EQ(probe.registeredCount(), 1);

    // Five bytes become a request for 25 with 64-bit pointers. The loop below starts at the front
    // guard and ends at index 8, which is the five bytes of the area and the four of the rear
    // guard.
    auto* area = static_cast<uint8_t*>(allocate(5));
    EXPECT_EQ(services.blockRequests.back(), 5 + blockOverhead);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(area) % alignof(void*), 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(area) % alignof(double), 0u);
    // Fresh memory reads 0x41 throughout, guards included.
    for (int i = -static_cast<int>(frontLength); i < 9; ++i)
        EXPECT_EQ(area[i], 0x41) << i;

    probe.probeDelete(services.broker(), area);
    probe.probeDelete(services.broker(), empty);
    EXPECT_EQ(probe.registeredCount(), 0);
    EXPECT_TRUE(services.liveBlocks.empty());
    EXPECT_EQ(debugOutput(), "");
}

TEST_F(GuardedMemory, OverrunIsReportedAndTheBlockStillFreed)
{
    auto* area = static_cast<uint8_t*>(allocate(16));
    // Index 16 is the first byte of the rear guard, and index -1 further down is the last byte of
    // the front one. One changed byte is enough for a report.
    area[16] = 0;
    probe.probeDelete(services.broker(), area);
    EXPECT_EQ(debugOutput(), "MW:BAD SIGNATURE AT END!\n");
    EXPECT_TRUE(services.liveBlocks.empty());

    clearDebugOutput();
    area = static_cast<uint8_t*>(allocate(16));
    area[-1] = 0;
    probe.probeDelete(services.broker(), area);
    EXPECT_EQ(debugOutput(), "MW:BAD SIGNATURE AT BEGINNING!\n");
    EXPECT_TRUE(services.liveBlocks.empty());
}

TEST_F(GuardedMemory, AFullRegistryRefusesTheNextBlock)
{
    std::vector<void*> tracked;
    for (int i = 0; i < 500; ++i)
        tracked.push_back(allocate(4));
    // The 500th block still fits without a message; only the one after it is refused.
    EXPECT_EQ(debugOutput(), "");
    // A block the registry cannot hold could never be handed back, so the
    // host is not even asked for it.
    void* refused = &refused;
    EXPECT_EQ(probe.probeNew(services.broker(), 4, &refused), -108);
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(debugOutput(), "MW:MEMCHECK FULL!\n");
    EXPECT_EQ(services.blockRequests.size(), 500u);
    EXPECT_EQ(probe.registeredCount(), 500);

    // Releasing starts with the oldest entry and goes on in allocation order, so the registry has
    // to cope with removals other than the latest one.
    clearDebugOutput();
    probe.probeDelete(services.broker(), tracked[0]);
    EXPECT_EQ(probe.registeredCount(), 499);
    for (size_t i = 1; i < tracked.size(); ++i)
        probe.probeDelete(services.broker(), tracked[i]);
    EXPECT_EQ(probe.registeredCount(), 0);
    EXPECT_TRUE(services.liveBlocks.empty());
    EXPECT_EQ(debugOutput(), "");
}

// Each bad release is reported twice over: first that no size is known for the address, then EMPTY
// if the registry holds nothing at all, or NOT FOUND if it holds other blocks.
TEST_F(GuardedMemory, ReleasesOfBlocksTheRegistryDoesNotHoldNeverReachTheHost)
{
    struct Case {
        const char* name;
        bool anotherLive;
        bool twice;  // else an address inside a live block
        const char* report;
    };
    const Case cases[] = {
        {"released twice, nothing else live", false, true, "MW:NO SIZE!\nMW:EMPTY!\n"},
        {"released twice, another block live", true, true, "MW:NO SIZE!\nMW:NOT FOUND!\n"},
        {"not a block's address", true, false, "MW:NO SIZE!\nMW:NOT FOUND!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        void* other = c.anotherLive ? allocate(4) : nullptr;
        auto* area = static_cast<uint8_t*>(allocate(16));
        void* stray = area + 8;
        if (c.twice)
            probe.probeDelete(services.broker(), area);
        // Taken after any valid first release, so the count is 0, 1 and 2 in the three cases, and
        // the bad release must leave it there.
        const size_t liveBefore = services.liveBlocks.size();
        clearDebugOutput();
        probe.probeDelete(services.broker(), c.twice ? area : stray);
        EXPECT_EQ(debugOutput(), c.report);
        EXPECT_EQ(services.liveBlocks.size(), liveBefore);
        EXPECT_TRUE(services.protocolErrors.empty());
        // In the stray address case the real block is still live and has to go back before the
        // final check.
        if (!c.twice)
            probe.probeDelete(services.broker(), area);
        probe.probeDelete(services.broker(), other);
        EXPECT_TRUE(services.liveBlocks.empty());
    }
}

TEST_F(GuardedMemory, ABlockTheHostDidNotTakeBackStaysRegistered)
{
    // Outside a host call, and refused by the host.
    for (bool withBroker : {false, true}) {
        SCOPED_TRACE(withBroker);
        void* area = allocate(16);
        clearDebugOutput();
        // Without a broker the host's refusal stays switched off, so the report can only come from
        // the broker being absent.
        services.faults.freeRefusal = withBroker ? 0x43414E54 /* 'CANT' */ : 0;
        probe.probeDelete(withBroker ? services.broker() : nullptr, area);
        EXPECT_EQ(debugOutput(), "MW:NOT FREED!\n");
        // The entry must survive the failed release, since the later one finds the block through
        // it.
        EXPECT_EQ(probe.registeredCount(), 1);
        EXPECT_EQ(services.liveBlocks.size(), 1u);

        // Within a call that the host answers, it goes back as any block does.
        services.faults.freeRefusal = 0;
        clearDebugOutput();
        probe.probeDelete(services.broker(), area);
        EXPECT_EQ(debugOutput(), "");
        EXPECT_EQ(probe.registeredCount(), 0);
        EXPECT_TRUE(services.liveBlocks.empty());
    }
    // One that is never taken back is reported at unload.
    allocate(16);
    // Two blocks remain, one never released and one released without a broker. Unloading reports
    // the index once and then the memory once per block, which makes three lines.
    probe.probeDelete(nullptr, allocate(8));
    clearDebugOutput();
    probe.unload();
    EXPECT_EQ(debugOutput(), "MW:INDEX NOT ZERO!\nMW:MEMORY NOT ZERO!\nMW:MEMORY NOT ZERO!\n");
}

TEST_F(GuardedMemory, UnloadReportsBlocksStillRegistered)
{
    for (int i = 0; i < 3; ++i)
        allocate(10);
    probe.unload();
    EXPECT_EQ(debugOutput(), "MW:INDEX NOT ZERO!\nMW:MEMORY NOT ZERO!\nMW:MEMORY NOT ZERO!\nMW:MEMORY NOT ZERO!\n");
}

TEST_F(GuardedMemory, AllocationFailsWithoutBrokerOrHostMemory)
{
    // The pointer starts out non-null so that the null check proves the failing call wrote to it.
    void* area = &area;
    EXPECT_EQ(probe.probeNew(nullptr, 8, &area), -50);
    EXPECT_EQ(area, nullptr);

    // Refuses from the first request onwards. The answer is then -108, as for a full registry,
    // while an absent broker gives -50.
    services.faults.refuseBlocksFrom = 1;
    EXPECT_EQ(probe.probeNew(services.broker(), 8, &area), -108);
    // A broker that answers success without memory is refused the same way.
    services.faults.refusalAnswer = 0;
    EXPECT_EQ(probe.probeNew(services.broker(), 8, &area), -108);
    // None of the failed attempts may leave an entry behind, or unloading would report a block
    // that never existed.
    EXPECT_EQ(probe.registeredCount(), 0);
}

TEST_F(GuardedMemory, ContainersUseTheModuleOperatorsAndTheHostKeepsItsOwn)
{
    EXPECT_EQ(probe.containers(services.broker()), 2);
    ASSERT_EQ(services.blockRequests.size(), 2u);
    EXPECT_EQ(services.blockRequests[0], 101u + blockOverhead);
    EXPECT_EQ(services.blockRequests[1], 1000u * sizeof(int) + blockOverhead);
    EXPECT_TRUE(services.liveBlocks.empty());

    // The host's own allocations, with the module loaded, never reach it.
    std::string hostText(1000, 'y');
    // A thousand elements cannot fit inside the objects themselves, not even in a string's small
    // buffer, so both really allocate. The request count staying at 2 shows that the program's own
    // operators served them.
    std::vector<double> hostNumbers(1000, 1.0);
    EXPECT_EQ(services.blockRequests.size(), 2u);
    EXPECT_EQ(probe.registeredCount(), 0);
    EXPECT_EQ(debugOutput(), "");
}

}  // namespace
