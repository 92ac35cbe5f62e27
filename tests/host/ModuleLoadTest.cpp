// Modules loaded as the host loads them: through the entry point their
// property list names, and refused or shown without their dialog, never
// crashed on, when their files ask for more than the host can give.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "DialogTemplateWriter.h"
#include "DialogTemplates.h"
#include "ElfFixture.h"
#include "HostProtocol.h"
#include "ModuleFileError.h"
#include "ModuleResourceArchive.h"
#include "PluginHost.h"
#include "PropertyList.h"

namespace fs = std::filesystem;
using elf_fixture::Bytes;

namespace {

class ModuleLoadTest : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("fits-module-load-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string write(const std::string& name, const Bytes& bytes)
    {
        std::string path = (dir_ / name).string();
        elf_fixture::writeFile(path, bytes);
        return path;
    }

    fs::path dir_;
};

// Where the bytes of part begin in whole; the test fails without them.
Bytes::iterator locate(Bytes& whole, const Bytes& part)
{
    auto at = std::search(whole.begin(), whole.end(), part.begin(), part.end());
    EXPECT_NE(at, whole.end());
    return at;
}

// The module's own property list with the entry point's 12 bytes of name
// and zeros holding another name.
Bytes listNaming(const std::string& entryPoint)
{
    Bytes list = propertyListBytes();
    auto name = locate(list, Bytes{'P', 'l', 'u', 'g', 'i', 'n', 'M', 'a', 'i', 'n', 0, 0});
    std::fill(name, name + 12, 0);
    std::copy(entryPoint.begin(), entryPoint.end(), name);
    return list;
}

TEST_F(ModuleLoadTest, HostCallsTheEntryPointThePropertyListNames)
{
    struct Case {
        const char* entryPoint;
        int16_t aboutResult;  // what that entry point answers
        const char* refusal;  // when the host refuses the module
    };
    const Case cases[] = {
        {"ProbeEntry", 100, nullptr},
        {"PluginMain", 1, nullptr},
        {"Missing", 0, "does not export the entry point \"Missing\" that its property list names"},
        {"ProbeEntr", 0, "does not export the entry point \"ProbeEntr\" that its property list names"},
    };
    const Bytes probe = elf_fixture::readFile(ENTRY_POINT_PROBE_PATH);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entryPoint);
        const Bytes archive = elf_fixture::writeArchive({{propertyListType, 16000, listNaming(c.entryPoint)}});
        const std::string path =
            write(std::string(c.entryPoint) + ".kvf", elf_fixture::addResourceSection(probe, archive));
        try {
            PluginHost host(path);
            EXPECT_EQ(host.about(), c.aboutResult);
            EXPECT_EQ(c.refusal, nullptr);
        } catch (const std::runtime_error& error) {
            ASSERT_NE(c.refusal, nullptr) << error.what();
            EXPECT_EQ(error.what(), "module " + path + " " + c.refusal);
        }
    }

    // Without a property list the host knows no entry point to call.
    try {
        PluginHost host(ENTRY_POINT_PROBE_PATH);
        ADD_FAILURE() << "loaded";
    } catch (const ModuleFileError& error) {
        EXPECT_EQ(error.what(), std::string("cannot read the resources of ") + ENTRY_POINT_PROBE_PATH +
                                    ": no property list: it carries no resources");
    }
}

TEST_F(ModuleLoadTest, DialogLargerThanTheScreenIsNotShown)
{
    // 32767 x 32767 units once wrapped the window's size on i386, and on
    // x86-64 asked for 10 GB, which unwound through the module's frames.
    Bytes module = elf_fixture::readFile(FITS_MODULE_PATH);
    for (const DialogTemplate& dialog : dialogTemplates()) {
        if (dialog.resourceId != aboutDialogId)
            continue;
        auto size = locate(module, dialogTemplateBytes(dialog)) + 22;  // the width and the height
        std::fill(size, size + 4, 0xFF);
        size[1] = size[3] = 0x7F;
    }
    PluginHost host(write("huge-about.kvf", module));
    host.withDialogs = true;
    EXPECT_EQ(host.about(), resultCancelled);
    EXPECT_TRUE(host.dialogs.runs.empty());
    EXPECT_EQ(host.dialogs.protocolErrors,
              std::vector<std::string>{"runModal: dialog resource 16000 of 32767 x 32767 units is larger than the "
                                       "screen of 1920 x 1080 pixels"});
}

}  // namespace
