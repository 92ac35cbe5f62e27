// A host that fails the module in every way it can, at every step: each
// fault applied before each call of an import that has an about request in
// its middle, and selectors in any order. Whatever happens, the module
// answers with a sound code, holds nothing once the import has ended, and
// the next import on the same host starts clean.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "HostProtocol.h"
#include "OptionsRecord.h"
#include "PluginHost.h"
#include "SampleFiles.h"

namespace fs = std::filesystem;

namespace {

const std::string handle = handleSuiteName;
const std::string progress = progressSuiteName;
const std::string zstring = zstringSuiteName;

constexpr BrokerError cannotDo = 0x43414E54;  // 'CANT'
constexpr int freeRoutine = 3;
constexpr int stopRow = 2;

// An import with an about request after its start.
const std::vector<int16_t> sequence = {selectorReadPrepare, selectorReadStart, selectorAbout, selectorReadContinue,
                                       selectorReadFinish};

enum class Fault { suiteRefused, blockRefused, bufferRoutineMissing, hostStop, dataWordUnlockable };

struct FaultCase {
    const char* name;
    Fault fault;
    std::string suite;  // the suite refused
    size_t before;      // the call of the sequence the fault is applied before
    // The answers of the calls made; the host gives up after the first
    // import selector that fails, but not after a failed about request.
    std::vector<int16_t> results;
    // Just after the faulted call: whether the import is still under way
    // (its object holds blocks and the record names it), the host buffers
    // live and the suites held.
    bool underWay;
    size_t buffers;
    std::set<std::string> held;
};

class HostFault : public testing::Test {
protected:
    void SetUp() override
    {
        const fs::path stem = fs::temp_directory_path() / ("fits-fault-" + std::to_string(getpid()));
        path_ = stem.string() + ".fits";
        samples::writeImage(path_, 16, {width, height}, samples::rampValues(width, height));
        // The module's memory diagnostics: nothing released twice or left at unload.
        debugPath_ = stem.string() + ".debug";
        setenv("TESSARY_DEBUG_OUTPUT", debugPath_.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("TESSARY_DEBUG_OUTPUT");
        fs::remove(path_);
        fs::remove(debugPath_);
    }

    // What the module reported since the last look.
    std::string takeDebugOutput() const
    {
        std::ifstream in(debugPath_);
        std::stringstream text;
        text << in.rdbuf();
        fs::remove(debugPath_);
        return text.str();
    }

    // One row: a host that has used the module before, the faulted import,
    // then a clean one.
    void runFaulted(const FaultCase& c);

    static void apply(PluginHost& host, const FaultCase& c)
    {
        switch (c.fault) {
        case Fault::suiteRefused:
            host.services.faults.suiteErrors[c.suite] = c.suite == handle ? cannotDo : suiteNotFound;
            break;
        case Fault::blockRefused:
            host.services.faults.refuseBlocksFrom = static_cast<int>(host.services.blockRequests.size()) + 1;
            break;
        case Fault::bufferRoutineMissing:
            host.buffers.faults.missingRoutine = freeRoutine;
            break;
        case Fault::hostStop:
            host.receiver.stopAtCall = host.receiver.advanceCalls + stopRow;
            host.receiver.stopAnswer = resultCancelled;
            break;
        case Fault::dataWordUnlockable:
            host.services.faults.unlockableHandles.insert(reinterpret_cast<const HostHandleRecord*>(host.dataWord));
            break;
        }
    }

    static void clearFaults(PluginHost& host)
    {
        host.services.faults = BrokerFaults{};
        host.buffers.faults = BufferFaults{};
        host.receiver.stopAtCall = 0;
    }

    // Nothing of an import stays with the host once it has ended.
    static void expectNothingHeld(const PluginHost& host)
    {
        EXPECT_TRUE(host.services.liveBlocks.empty());
        EXPECT_EQ(host.buffers.liveCount(), 0u);
        EXPECT_TRUE(host.services.heldSuites().empty());
        EXPECT_EQ(optionsIn(host).plugin, nullptr);
        for (const auto& record : host.services.handles())
            EXPECT_EQ(record->lockCount, 0);
        EXPECT_TRUE(host.services.protocolErrors.empty());
        EXPECT_TRUE(host.buffers.protocolErrors.empty());
    }

    std::string path_;
    std::string debugPath_;
    static constexpr long width = 4;
    static constexpr long height = 5;
};

TEST_F(HostFault, EveryFaultBeforeEveryCallEndsSoundlyAndTheNextImportStartsClean)
{
    const std::set<std::string> started = {handle, progress, zstring};
    const std::vector<int16_t> clean = {0, 0, resultCancelled, 0, 0};
    const FaultCase cases[] = {
        // Without the handle suite there is no record; once acquired it is kept.
        {"handle suite", Fault::suiteRefused, handle, 0, {resultCannotDo}, false, 0, {}},
        {"handle suite", Fault::suiteRefused, handle, 1, clean, true, 1, started},
        {"handle suite", Fault::suiteRefused, handle, 2, clean, true, 1, started},
        {"handle suite", Fault::suiteRefused, handle, 3, clean, true, 1, started},
        {"handle suite", Fault::suiteRefused, handle, 4, clean, false, 0, {}},
        // The captions' suites cost only the captions.
        {"progress suite", Fault::suiteRefused, progress, 0, clean, true, 0, {handle}},
        {"progress suite", Fault::suiteRefused, progress, 1, clean, true, 1, {handle}},
        {"progress suite", Fault::suiteRefused, progress, 2, clean, true, 1, started},
        {"progress suite", Fault::suiteRefused, progress, 3, clean, true, 1, started},
        {"progress suite", Fault::suiteRefused, progress, 4, clean, false, 0, {}},
        {"string suite", Fault::suiteRefused, zstring, 0, clean, true, 0, {handle}},
        {"string suite", Fault::suiteRefused, zstring, 1, clean, true, 1, {handle, progress}},
        {"string suite", Fault::suiteRefused, zstring, 2, clean, true, 1, started},
        {"string suite", Fault::suiteRefused, zstring, 3, clean, true, 1, started},
        {"string suite", Fault::suiteRefused, zstring, 4, clean, false, 0, {}},
        // No memory fails the next call that allocates: the object, the
        // about box's object, the transfer's rows. An about box without
        // memory leaves the import as it was.
        {"blocks", Fault::blockRefused, "", 0, {resultNoMemory}, false, 0, {}},
        {"blocks", Fault::blockRefused, "", 1, {0, 0, resultNoMemory, resultNoMemory}, true, 1, started},
        {"blocks", Fault::blockRefused, "", 2, {0, 0, resultNoMemory, resultNoMemory}, true, 1, started},
        {"blocks", Fault::blockRefused, "", 3, {0, 0, resultCancelled, resultNoMemory}, false, 0, {}},
        {"blocks", Fault::blockRefused, "", 4, clean, false, 0, {}},
        // A buffer goes back through the routines it came from.
        {"free routine", Fault::bufferRoutineMissing, "", 0, {0, resultNoMemory}, true, 0, {handle}},
        {"free routine", Fault::bufferRoutineMissing, "", 1, {0, resultNoMemory}, false, 0, {}},
        {"free routine", Fault::bufferRoutineMissing, "", 2, clean, true, 1, started},
        {"free routine", Fault::bufferRoutineMissing, "", 3, clean, true, 1, started},
        {"free routine", Fault::bufferRoutineMissing, "", 4, clean, false, 0, {}},
        // The host's stop ends the import with the delivering selector.
        {"stop", Fault::hostStop, "", 0, {0, 0, resultCancelled, resultCancelled}, true, 0, {handle}},
        {"stop", Fault::hostStop, "", 1, {0, 0, resultCancelled, resultCancelled}, true, 1, started},
        {"stop", Fault::hostStop, "", 2, {0, 0, resultCancelled, resultCancelled}, true, 1, started},
        {"stop", Fault::hostStop, "", 3, {0, 0, resultCancelled, resultCancelled}, false, 0, {}},
        {"stop", Fault::hostStop, "", 4, clean, false, 0, {}},
        // A record that cannot be locked is dropped with the import it names;
        // a read continued without it has nothing to deliver.
        {"data word", Fault::dataWordUnlockable, "", 0, {resultGeneralFailure}, false, 0, {}},
        {"data word", Fault::dataWordUnlockable, "", 1, {0, resultGeneralFailure}, false, 0, {}},
        {"data word", Fault::dataWordUnlockable, "", 2, {0, 0, resultGeneralFailure, resultGeneralFailure}, false, 0,
         {}},
        {"data word", Fault::dataWordUnlockable, "", 3, {0, 0, resultCancelled, resultGeneralFailure}, false, 0, {}},
        {"data word", Fault::dataWordUnlockable, "", 4, {0, 0, resultCancelled, 0, resultGeneralFailure}, false, 0,
         {}},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " before call " << c.before + 1);
        runFaulted(c);
        EXPECT_EQ(takeDebugOutput(), "");
    }
}

void HostFault::runFaulted(const FaultCase& c)
{
    PluginHost host(FITS_MODULE_PATH);
    // A host that has used the module before keeps its record.
    ASSERT_EQ(host.importFile(path_), resultSuccess);
    host.calls.clear();

    host.prepareImport(path_);
    std::vector<int16_t> results;
    for (size_t i = 0; i < sequence.size(); ++i) {
        if (i == c.before)
            apply(host, c);
        const int16_t result = host.call(sequence[i]);
        results.push_back(result);
        if (i == c.before) {
            SCOPED_TRACE("just after the faulted call");
            EXPECT_EQ(!host.services.liveBlocks.empty(), c.underWay);
            EXPECT_EQ(optionsIn(host).plugin != nullptr, c.underWay);
            EXPECT_EQ(host.buffers.liveCount(), c.buffers);
            std::set<std::string> held;
            for (const auto& [name, count] : host.services.heldSuites())
                held.insert(name);
            EXPECT_EQ(held, c.held);
        }
        if (result != resultSuccess && sequence[i] != selectorAbout)
            break;
    }
    EXPECT_EQ(results, c.results);
    if (c.fault == Fault::hostStop && c.results.back() == resultCancelled) {
        ASSERT_EQ(host.receiver.picture.rowsDelivered.size(), 1u);
        EXPECT_EQ(host.receiver.picture.rowsDelivered[0], stopRow);
    }
    expectNothingHeld(host);

    clearFaults(host);
    EXPECT_EQ(host.importFile(path_), resultSuccess);
    EXPECT_TRUE(host.receiver.picture.complete());
    expectNothingHeld(host);
}

struct OrderCase {
    std::vector<int16_t> selectors;
    std::vector<int16_t> results;
    bool delivers;  // the last transfer delivered the whole picture
};

TEST_F(HostFault, SelectorsInAnyOrderLeaveNothingBehind)
{
    const int16_t about = resultCancelled;
    const int16_t failed = resultGeneralFailure;
    const OrderCase cases[] = {
        {{1, 2, 0, 3, 4}, {0, 0, about, 0, 0}, true},
        {{0, 1, 0, 2, 0, 3, 0, 4, 0}, {about, 0, about, 0, about, 0, about, 0, about}, true},
        // Continuing or starting a read that was never prepared has nothing to work on.
        {{3}, {failed}, false},
        {{2}, {failed}, false},
        {{1, 3}, {0, failed}, false},
        // A host may finish early, or ask again.
        {{4}, {0}, false},
        {{1, 4}, {0, 0}, false},
        {{1, 2, 4}, {0, 0, 0}, false},
        {{1, 2, 2, 3, 4}, {0, 0, 0, 0, 0}, true},
        {{1, 2, 3, 3, 4}, {0, 0, 0, 0, 0}, true},
        // A new import replaces one the host abandoned.
        {{1, 1, 2, 3, 4}, {0, 0, 0, 0, 0}, true},
        {{1, 2, 1, 2, 3, 4}, {0, 0, 0, 0, 0, 0}, true},
        {{1, 2, 3, 1, 2, 3, 4}, {0, 0, 0, 0, 0, 0, 0}, true},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.selectors));
        {
            PluginHost host(FITS_MODULE_PATH);
            host.prepareImport(path_);
            std::vector<int16_t> results;
            for (int16_t selector : c.selectors)
                results.push_back(host.call(selector));
            EXPECT_EQ(results, c.results);
            EXPECT_EQ(host.receiver.picture.complete(), c.delivers);
            expectNothingHeld(host);
        }
        EXPECT_EQ(takeDebugOutput(), "");
    }
}

}  // namespace
