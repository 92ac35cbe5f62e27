// The entry point as the host sees it: the options record in the data word,
// the plug-in object's lifetime, and the translation of every failure into
// a host result code.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "HostProtocol.h"
#include "OptionsRecord.h"
#include "PluginHost.h"
#include "SampleFiles.h"

namespace {

// A host set up to import a small valid file, so that every selector can
// run its handler.
class ReadyHost : public PluginHost {
public:
    ReadyHost() : PluginHost(FITS_MODULE_PATH) { prepareImport(fixture()); }

private:
    struct Fixture {
        Fixture()
            : path((std::filesystem::temp_directory_path() / ("fits-frame-" + std::to_string(getpid()) + ".fits"))
                       .string())
        {
            samples::writeUint8(path);
        }
        ~Fixture() { std::filesystem::remove(path); }
        std::string path;
    };
    static const std::string& fixture()
    {
        static const Fixture file;
        return file.path;
    }
};

// Everything the module keeps between calls belongs to the plug-in object.
bool objectAlive(const PluginHost& host)
{
    return !host.services.liveBlocks.empty();
}

// Without a Windows loader the module's own constructor and destructor
// deliver its load notifications, which DllMain appends to the load log on
// the drive that TESSARY_SYSTEM_DRIVE stands for.
TEST(PluginMain, LoadingAndUnloadingTheModuleAppendsALineEachToTheLoadLog)
{
    const std::filesystem::path drive =
        std::filesystem::temp_directory_path() / ("fits-drive-" + std::to_string(getpid()));
    std::filesystem::create_directory(drive);
    setenv("TESSARY_SYSTEM_DRIVE", drive.c_str(), 1);
    { PluginHost host(FITS_MODULE_PATH); }
    unsetenv("TESSARY_SYSTEM_DRIVE");
    std::stringstream log;
    log << std::ifstream(drive / "LoadLogTextFormat.txt").rdbuf();
    std::filesystem::remove_all(drive);

    // Each line: the notification's name, then ctime's 24-character calendar
    // form and its newline.
    const std::string text = log.str();
    const std::string attach = "DLL_PROCESS_ATTACH DllMain: ";
    const std::string detach = "DLL_PROCESS_DETACH DllMain: ";
    const size_t line = attach.size() + 25;
    ASSERT_EQ(text.size(), 2 * line) << text;
    EXPECT_EQ(text.compare(0, attach.size(), attach), 0) << text;
    EXPECT_EQ(text.compare(line, detach.size(), detach), 0) << text;
    EXPECT_EQ(text[line - 1], '\n');
    EXPECT_EQ(text.back(), '\n');
}

TEST(PluginMain, FirstCallMakesTheOptionsRecordAndLaterCallsReuseIt)
{
    ReadyHost host;
    EXPECT_EQ(host.call(18), resultSuccess);

    ASSERT_EQ(host.services.handles().size(), 1u);
    EXPECT_EQ(host.dataWord, reinterpret_cast<intptr_t>(host.services.handles()[0].get()));
    EXPECT_EQ(host.services.handles()[0]->bytes.size(), sizeof(PersistentOptions));
    PersistentOptions options = optionsIn(host);
    EXPECT_NE(options.plugin, nullptr);  // selector 18 does not finish the object
    EXPECT_EQ(options.showPreview, 1);
    EXPECT_EQ(options.markWhiteClip, 1);
    EXPECT_EQ(options.markBlackClip, 1);
    EXPECT_EQ(options.markUndefined, 1);
    EXPECT_EQ(options.histogramLinear, 0);

    EXPECT_EQ(host.call(selectorReadFinish), resultSuccess);
    EXPECT_EQ(host.services.handles().size(), 1u);
    EXPECT_EQ(optionsIn(host).plugin, nullptr);
    EXPECT_EQ(host.services.handles()[0]->lockCount, 0);
    EXPECT_TRUE(host.services.protocolErrors.empty());
}

TEST(PluginMain, StaleObjectLeftByAnEarlierLoadIsRefused)
{
    ReadyHost host;
    ASSERT_EQ(host.call(selectorReadPrepare), resultSuccess);
    ASSERT_NE(optionsIn(host).plugin, nullptr);

    host.reloadModule();
    EXPECT_EQ(host.call(selectorReadStart), resultGeneralFailure);
    EXPECT_EQ(host.dataWord, 0);

    // The next call starts over with a new record at its initial values.
    EXPECT_EQ(host.call(selectorReadPrepare), resultSuccess);
    ASSERT_EQ(host.services.handles().size(), 2u);
    EXPECT_EQ(host.dataWord, reinterpret_cast<intptr_t>(host.services.handles()[1].get()));
    EXPECT_EQ(optionsIn(host).showPreview, 1);
    EXPECT_EQ(optionsIn(host).histogramLinear, 0);
}

struct SelectorCase {
    int16_t selector;
    int16_t result;
    bool finishesObject;
};

TEST(PluginMain, SelectorsRunTheirHandlerAndFinishTheObjectWhenTheirGroupEnds)
{
    const SelectorCase cases[] = {
        // The about box has an object of its own and leaves the import's alone.
        {-1, 0, false}, {0, -128, false}, {1, 0, false},  {2, 0, false},
        // Continuing before a plane was loaded delivers nothing: a failure.
        {3, -50, true}, {4, 0, true},     {5, 0, false},  {7, 0, false},
        {8, 0, true},   {9, 0, false},    {12, 0, true},  {15, 0, false},
        {16, 0, true},  {17, 0, false},   {18, 0, false},
    };
    for (const SelectorCase& c : cases) {
        SCOPED_TRACE(c.selector);
        ReadyHost host;
        ASSERT_EQ(host.call(selectorReadPrepare), resultSuccess);
        ASSERT_TRUE(objectAlive(host));
        EXPECT_EQ(host.call(c.selector), c.result);
        EXPECT_EQ(objectAlive(host), !c.finishesObject);
        EXPECT_EQ(optionsIn(host).plugin == nullptr, c.finishesObject);
    }
}

TEST(PluginMain, AboutEndsCancelledAndTheNextCallMakesANewObject)
{
    ReadyHost host;
    EXPECT_EQ(host.about(), resultCancelled);
    EXPECT_FALSE(objectAlive(host));
    size_t requestsBefore = host.services.blockRequests.size();
    EXPECT_EQ(host.call(selectorReadPrepare), resultSuccess);
    EXPECT_GT(host.services.blockRequests.size(), requestsBefore);
    EXPECT_TRUE(objectAlive(host));
}

struct BrokerCase {
    BrokerError code;
    int16_t result;
};

TEST(PluginMain, BrokerErrorsBecomeHostResults)
{
    const BrokerCase cases[] = {
        {0x21416371, -1},     {0x2152656C, -1},     {0x416C526C, -1}, {0x41644578, -1},
        {0x4264414C, -1},     {0x214E6F77, -1},     {0x214E626C, -1}, {0xFFFFFF6C, -1},
        {0x426B5267, -1},     {0x54416464, -1},     {0x42464974, -1}, {0x54496E69, -1},
        {0x48215374, -1},     {0x4E535050, -1},     {0x41495343, -1}, {0x3F416470, -1},
        {0x50694C49, -1},     {0x50694830, -30900}, {0x4164486F, -1}, {0x50214664, -30900},
        {0x4350504C, -1},     {0x42507249, -1},     {0x53214664, -30900}, {0x53457869, -1},
        {0x5352656C, -1},     {0x534C4974, -1},     {0x53495673, -1}, {0x21486C70, -1},
        {0x214D454D, -108},   {0x5041524D, -50},    {0x21494D50, -30900}, {0x43414E54, -30901},
        {0x53544F50, -128},
        // Not in the table: the mixed-case code raised without a broker, and any other.
        {0x5061726D, -50},    {0x12345678, -50},
    };
    for (const BrokerCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.code);
        ReadyHost host;
        host.services.faults.suiteErrors[handleSuiteName] = c.code;
        EXPECT_EQ(host.call(selectorReadPrepare), c.result);
        EXPECT_EQ(host.dataWord, 0);
        EXPECT_FALSE(objectAlive(host));
    }
}

TEST(PluginMain, CallsWithoutBrokerOrMemoryFailWithTheirCodes)
{
    {
        ReadyHost host;
        host.withBroker = false;
        EXPECT_EQ(host.call(selectorReadPrepare), resultGeneralFailure);
        EXPECT_EQ(host.dataWord, 0);
    }
    for (BrokerError refusal : {BrokerError{0x214D454D}, BrokerError{0}}) {
        SCOPED_TRACE(refusal);
        ReadyHost host;
        host.services.faults.refuseBlocksFrom = 1;
        host.services.faults.refusalAnswer = refusal;
        EXPECT_EQ(host.call(selectorReadPrepare), resultNoMemory);
        EXPECT_FALSE(objectAlive(host));
        // The options record survives; the next import starts afresh.
        host.services.faults.refuseBlocksFrom = 0;
        EXPECT_EQ(host.call(selectorReadPrepare), resultSuccess);
        EXPECT_EQ(host.services.handles().size(), 1u);
    }
}

TEST(PluginMain, ObjectsLiveInGuardedHostBlocks)
{
    ReadyHost host;
    ASSERT_EQ(host.call(selectorReadPrepare), resultSuccess);
    const auto* plugin = reinterpret_cast<const uint8_t*>(optionsIn(host).plugin);
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(plugin) % alignof(void*), 0u);
    bool objectInABlock = false;
    for (auto [address, length] : host.services.liveBlocks) {
        const auto* bytes = static_cast<const uint8_t*>(address);
        ASSERT_GE(length, 8u);
        for (uint32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(bytes[i], 0x41);
            EXPECT_EQ(bytes[length - 4 + i], 0x41);
        }
        objectInABlock = objectInABlock || (plugin > bytes && plugin < bytes + length);
    }
    EXPECT_TRUE(objectInABlock);
    ASSERT_EQ(host.call(selectorReadFinish), resultSuccess);
    EXPECT_TRUE(host.services.liveBlocks.empty());
    EXPECT_TRUE(host.services.protocolErrors.empty());
}

}  // namespace
