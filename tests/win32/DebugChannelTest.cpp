// The module's memory on Windows: with the runtime linked into the DLL, its
// allocation operators serve every allocation inside it and none of the
// host's, and they write their "MW:" lines with the system's
// OutputDebugStringA, which the host catches as a debugger does. A probe
// module built like the FITS module lets the test allocate inside it.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DebugOutputWin32.h"
#include "HostServices.h"
#include "PluginHost.h"

namespace {

// The front guard is widened to the 8 bytes the Windows ABI aligns doubles to.
constexpr uint32_t blockOverhead = 8 + 4;

// Gives each test its own temporary file for debug output, named to the catching code through an
// environment variable, so lines from one test do not show up in another.
class DebugChannel : public testing::Test {
protected:
    void SetUp() override
    {
        char directory[MAX_PATH];
        char name[MAX_PATH];
        ASSERT_NE(GetTempPathA(sizeof directory, directory), 0u);
        // With 0 as its number the call picks an unused name and creates the file, so a silent
        // test reads an empty file.
        ASSERT_NE(GetTempFileNameA(directory, "mw", 0, name), 0u);
        path_ = name;
        ASSERT_EQ(_putenv_s("TESSARY_DEBUG_OUTPUT", path_.c_str()), 0);
        catchDebugOutput();
    }
    void TearDown() override
    {
        // An empty value removes the variable from the environment.
        _putenv_s("TESSARY_DEBUG_OUTPUT", "");
        DeleteFileA(path_.c_str());
    }

    std::string debugOutput() const
    {
        // Binary mode keeps the line ends as written, so the comparisons see the exact bytes.
        std::ifstream in(path_, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string path_;
};

// Owns one load of the probe module and the addresses of its exports. The tests declare it after
// HostServices, so it is destroyed first and the module unloads while the services still exist.
class Probe {
public:
    Probe() : module_(LoadLibraryA(PROBE_MODULE_PATH))
    {
        // The destructor does not run when the constructor throws, but nothing was loaded, so
        // nothing is left to free.
        if (module_ == nullptr)
            throw std::runtime_error("cannot load the probe module");
        probeNew = function<decltype(probeNew)>("ProbeNew");
        probeDelete = function<decltype(probeDelete)>("ProbeDelete");
        registeredCount = function<decltype(registeredCount)>("ProbeRegisteredCount");
        containers = function<decltype(containers)>("ProbeContainers");
    }
    ~Probe() { unload(); }
    // Clearing the handle makes a second call do nothing, so a test may unload early and leave the
    // rest to the destructor. The function pointers must not be called afterwards.
    void unload()
    {
        if (module_ != nullptr)
            FreeLibrary(module_);
        module_ = nullptr;
    }

    int16_t (*probeNew)(SuiteBroker*, uint32_t, void**) = nullptr;
    void (*probeDelete)(SuiteBroker*, void*) = nullptr;
    int32_t (*registeredCount)() = nullptr;
    int32_t (*containers)(SuiteBroker*) = nullptr;

private:
    template <typename Function>
    Function function(const char* name)
    {
        // The step through a plain function pointer avoids the compiler's warning about casting
        // between unlike function types.
        return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module_, name)));
    }

    HMODULE module_;
};

TEST_F(DebugChannel, AnOverrunIsReportedThroughTheSystemsDebugOutput)
{
    HostServices services;
    Probe probe;
    void* area = nullptr;
    ASSERT_EQ(probe.probeNew(services.broker(), 16, &area), 0);
    // 16 + 12 = 28 bytes are requested from the host.
    EXPECT_EQ(services.blockRequests.back(), 16 + blockOverhead);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(area) % alignof(double), 0u);
    // Index 16 is one past the area, the first byte of the guard behind it.
    static_cast<uint8_t*>(area)[16] = 0;
    probe.probeDelete(services.broker(), area);
    EXPECT_EQ(debugOutput(), "MW:BAD SIGNATURE AT END!\n");
    // The block goes back to the host despite the damage.
    EXPECT_TRUE(services.liveBlocks.empty());
}

TEST_F(DebugChannel, BlocksLeftAtUnloadAreReportedWhileTheModuleUnloads)
{
    HostServices services;
    Probe probe;
    for (int i = 0; i < 3; ++i) {
        void* area = nullptr;
        ASSERT_EQ(probe.probeNew(services.broker(), 8, &area), 0);
    }
    EXPECT_EQ(probe.registeredCount(), 3);
    // Unloading comes before reading, because the reports are written during the unload: one line
    // for the index, then one for each of the three blocks.
    probe.unload();
    EXPECT_EQ(debugOutput(), "MW:INDEX NOT ZERO!\nMW:MEMORY NOT ZERO!\nMW:MEMORY NOT ZERO!\nMW:MEMORY NOT ZERO!\n");
}

TEST_F(DebugChannel, ContainersInsideTheModuleTakeHostBlocksAndTheHostKeepsItsOwnOperators)
{
    HostServices services;
    Probe probe;
    EXPECT_EQ(probe.containers(services.broker()), 2);
    ASSERT_EQ(services.blockRequests.size(), 2u);
    // The string's 100 characters and terminator make 101 + 12 = 113 bytes, and the vector's 1000
    // integers make 4000 + 12 = 4012.
    EXPECT_EQ(services.blockRequests[0], 101u + blockOverhead);
    EXPECT_EQ(services.blockRequests[1], 1000u * sizeof(int) + blockOverhead);
    EXPECT_TRUE(services.liveBlocks.empty());

    // Both are large enough to need heap memory, so an operator shared with the module would raise
    // the request count.
    std::string hostText(1000, 'y');
    std::vector<double> hostNumbers(1000, 1.0);
    EXPECT_EQ(services.blockRequests.size(), 2u);
    EXPECT_EQ(probe.registeredCount(), 0);
    EXPECT_EQ(debugOutput(), "");
}

TEST_F(DebugChannel, AnImportThroughTheModuleLeavesTheChannelSilent)
{
    {
        PluginHost host(FITS_MODULE_PATH);
        ASSERT_EQ(host.importFile(FITS_SAMPLE_FILE), 0);
        EXPECT_TRUE(host.receiver.picture.complete());
        EXPECT_TRUE(host.services.liveBlocks.empty());
    }
    // Read after the host's scope has closed, so anything written while it is torn down would
    // count as well.
    EXPECT_EQ(debugOutput(), "");
}

}  // namespace
