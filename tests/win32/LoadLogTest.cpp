// The module's load log on Windows: DllMain appends a line to
// C:\LoadLogTextFormat.txt as the module is loaded and one as it is
// unloaded, under wine in its prefix's drive_c; the threads that start and
// end in between, its workers' among them, add none. Run alone, so that no
// other test's module loads write there.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "HostProtocol.h"
#include "ModuleThreads.h"
#include "PluginHost.h"

namespace {

constexpr char loadLog[] = "C:\\LoadLogTextFormat.txt";

std::string logText()
{
    std::ifstream in(loadLog, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LoadLog, LoadingAndUnloadingTheModuleAppendsALineEachWhateverThreadsRunBetween)
{
    SetEnvironmentVariableA(moduleThreadsVariable, "3");
    const std::string before = logText();
    auto host = std::make_unique<PluginHost>(FITS_MODULE_PATH);
    const std::string loaded = logText();
    ASSERT_EQ(host->importFile(FITS_SAMPLE_FILE), resultSuccess);
    host.reset();
    const std::string after = logText();

    ASSERT_EQ(loaded.compare(0, before.size(), before), 0);
    ASSERT_EQ(after.compare(0, loaded.size(), loaded), 0);
    // The notification's name, then the local time in ctime's 24 characters;
    // the file is opened as text, so the line ends as Windows ends lines.
    const std::string calendar = "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 0-9][0-9] [0-9]{2}:[0-9]{2}:[0-9]{2} [0-9]{4}\r\n";
    EXPECT_TRUE(std::regex_match(loaded.substr(before.size()), std::regex("DLL_PROCESS_ATTACH DllMain: " + calendar)))
        << loaded.substr(before.size());
    EXPECT_TRUE(std::regex_match(after.substr(loaded.size()), std::regex("DLL_PROCESS_DETACH DllMain: " + calendar)))
        << after.substr(loaded.size());
}

}  // namespace
