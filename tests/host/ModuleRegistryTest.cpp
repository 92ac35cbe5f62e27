// Finding modules in a directory by their property lists, through the
// registry and through tessary-host's plugins and import commands: never
// loading a module to learn what it is, skipping with a message what has
// no sound property list.
#include <gtest/gtest.h>

#include <elf.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ElfFixture.h"
#include "ModuleRegistry.h"
#include "ModuleResourceArchive.h"
#include "PropertyList.h"
#include "SampleFiles.h"

namespace fs = std::filesystem;

namespace {

// The fixture fills a modules folder with two files that register, five that are skipped for
// different reasons and one that is not looked at. Tests read the folder either through
// ModuleRegistry in this process or by running the host program, whose exit code and combined
// output run keeps. Samples, captured output and other folders lie one level up, so they never mix
// with the modules being listed.
class ModuleRegistryTest : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("fits-module-registry-" + std::to_string(getpid()));
        // Creates the scratch folder and the modules folder inside it in one call.
        fs::create_directories(dir_ / "modules");

        // The module with its machine field cleared, so that no loader
        // would take it: what is listed comes from the file alone.
        elf_fixture::Bytes module = elf_fixture::readFile(FITS_MODULE_PATH);
        // The machine field follows 16 identification bytes and a two-byte type in both ELF
        // classes, so the 32-bit header gives the right offset for a 64-bit module too.
        module[offsetof(Elf32_Ehdr, e_machine)] = 0;
        module[offsetof(Elf32_Ehdr, e_machine) + 1] = 0;
        elf_fixture::writeFile(modulePath("FitsFormat.kvf"), module);

        // A real shared object without any resources, as opposed to the files written below.
        fs::copy_file(PROBE_MODULE_PATH, modulePath("probe.kvf"));
        elf_fixture::ElfFile damaged;
        // Gives the written files the class of this test's own build. The same ElfFile then serves
        // for four modules, with only its resource section replaced each time.
        damaged.sixtyFourBit = sizeof(void*) == 8;
        damaged.resourceSection = elf_fixture::writeArchive({{propertyListType, 16000, {1, 0, 0, 0, 0, 0, 9}}});
        elf_fixture::writeFile(modulePath("damaged.kvf"), elf_fixture::writeElf(damaged));
        // A sound archive whose only resource is a string, so the reader succeeds and the search
        // for a property list finds none.
        damaged.resourceSection = elf_fixture::writeArchive({{stringType, 1, {'x'}}});
        elf_fixture::writeFile(modulePath("strings.kvf"), elf_fixture::writeElf(damaged));
        // A sound property list among 32767 resources over the same 512 KiB,
        // and a list too large to be sound.
        damaged.resourceSection = elf_fixture::writeOverlappingArchive({propertyListType, 16000, propertyListBytes()},
                                                                       32767, 1 << 20);
        elf_fixture::writeFile(modulePath("hostile.kvf"), elf_fixture::writeElf(damaged));
        elf_fixture::Bytes bloated = propertyListBytes();
        // 64 x 1024 + 4 = 65540 bytes, four more than a list may have. The start is still the
        // module's own list, so only the size speaks against it.
        bloated.resize((64 << 10) + 4);
        damaged.resourceSection = elf_fixture::writeArchive({{propertyListType, 16000, bloated}});
        elf_fixture::writeFile(modulePath("bloated.kvf"), elf_fixture::writeElf(damaged));
        std::ofstream(modulePath("notes.kvf")) << "not a module";
        // The registry neither registers nor reports this file, because its name does not end like
        // a module's.
        std::ofstream(modulePath("readme.txt")) << "not a module file name";
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string modulePath(const std::string& name) const { return (dir_ / "modules" / name).string(); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Runs the host without naming a module and keeps both streams in output. The redirection of
    // standard error comes after that of standard output, so it follows it into the same file.
    int run(const std::string& arguments)
    {
        std::string command = std::string(HOST_PROGRAM) + " " + arguments + " >" + path("out.txt") + " 2>&1";
        int status = std::system(command.c_str());
        std::ifstream in(path("out.txt"));
        std::stringstream text;
        text << in.rdbuf();
        output = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string output;
    fs::path dir_;
};

// The two counts add up to seven of the eight files in the folder; the text file must appear in
// neither list.
TEST_F(ModuleRegistryTest, RegistersTheModulesAndSkipsTheRestWithReasons)
{
    ModuleRegistry registry((dir_ / "modules").string());
    // The loop below indexes the list, so a wrong count has to end the test here.
    ASSERT_EQ(registry.modules().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        // Modules come in the order of their paths, where the capital F sorts before the small h.
        // Both carry the same property list and so the same name.
        EXPECT_EQ(registry.modules()[i].path, modulePath(i == 0 ? "FitsFormat.kvf" : "hostile.kvf"));
        EXPECT_EQ(registry.modules()[i].properties.name, "FITS Veyrant");
    }

    const std::pair<std::string, std::string> skipped[] = {
        {"bloated.kvf", "property list of 65540 bytes, more than the 65536 a list may have"},
        {"damaged.kvf", "property list ends early"},
        {"notes.kvf", "not an ELF file"},
        {"probe.kvf", "no property list: it carries no resources"},
        {"strings.kvf", "no property list among its resources"},
    };
    // Compared first, because the loop walks both lists by the same index and in the same
    // alphabetical order.
    ASSERT_EQ(registry.skipped().size(), std::size(skipped));
    for (size_t i = 0; i < std::size(skipped); ++i) {
        EXPECT_EQ(registry.skipped()[i].path, modulePath(skipped[i].first));
        EXPECT_NE(registry.skipped()[i].reason.find(skipped[i].second), std::string::npos)
            << skipped[i].first << ": " << registry.skipped()[i].reason;
    }
    // A folder that does not exist is an error and not an empty registry.
    EXPECT_THROW(ModuleRegistry(path("nowhere")), std::runtime_error);
}

// The extension decides without the file being opened, as none of these names exists. A
// compression suffix is taken off once: m31.fits.gz leaves fits and matches, m31.fits.gz.gz leaves
// gz and does not.
TEST_F(ModuleRegistryTest, ChoosesByTheLastExtensionOrTheOneBeforeACompressionSuffixIgnoringCase)
{
    ModuleRegistry registry((dir_ / "modules").string());
    // The last two names have their dot in a folder, which must not count as the extension of the
    // file.
    const std::pair<const char*, bool> files[] = {
        {"/data/m31.fits", true}, {"m31.FIT", true},       {"dir.png/m31.Fts", true}, {"m31.fTS", true},
        {"m31.fits.gz", true},    {"m31.fits.fz", true},   {"m31.fits.Z", true},      {"M31.FTS.GZ", true},
        {"m31.fits.png", false},  {"m31.png.gz", false},   {"m31.fits.gz.gz", false}, {"m31.gz", false},
        {".gz", false},           {"m31.fits.bz2", false}, {"fits", false},           {"m31.", false},
        {"/data.fits/m31", false}, {"/data.fits/m31.gz", false},
    };
    for (const auto& [file, found] : files) {
        const RegisteredModule* module = registry.moduleForFile(file);
        EXPECT_EQ(module != nullptr, found) << file;
        if (module != nullptr) {
            // The other registered module declares the same extensions, so this also fixes that
            // the first in the list wins.
            EXPECT_EQ(module->path, modulePath("FitsFormat.kvf"));
        }
    }
}

// The command succeeds although five files were skipped. What it prints about FitsFormat.kvf can
// only come from its resources, as its cleared machine field keeps a loader from taking it.
TEST_F(ModuleRegistryTest, PluginsCommandListsWhatThePropertyListDeclares)
{
    ASSERT_EQ(run("plugins " + (dir_ / "modules").string()), 0) << output;
    const std::string listing = "FITS Veyrant\n"
                                "  file:        " + modulePath("FitsFormat.kvf") + "\n"
                                "  kind:        4KVF (file format)\n"
                                "  version:     1.0\n"
                                "  entry point: PluginMain\n"
                                "  extensions:  FITS FIT FTS\n";
    EXPECT_NE(output.find(listing), std::string::npos) << output;
    const std::string noResources = "skipped " + modulePath("probe.kvf") + ": no property list: it carries no resources";
    EXPECT_NE(output.find(noResources), std::string::npos) << output;
    EXPECT_NE(output.find("skipped " + modulePath("damaged.kvf") + ": property list"), std::string::npos) << output;
    EXPECT_NE(output.find("skipped " + modulePath("bloated.kvf") + ": property list of 65540 bytes"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("FITS Veyrant\n  file:        " + modulePath("hostile.kvf") + "\n"), std::string::npos)
        << output;

    fs::create_directories(path("empty"));
    // An empty folder is a valid answer with exit code 0, while a missing folder and a second
    // argument below give 2.
    ASSERT_EQ(run("plugins " + path("empty")), 0);
    EXPECT_NE(output.find("no modules in " + path("empty")), std::string::npos) << output;
    EXPECT_EQ(run("plugins " + path("nowhere")), 2);
    EXPECT_EQ(run("plugins a b"), 2);
}

// The module comes from the program's own folder and not from the one the fixture filled. The
// three spellings show that the case of the extension does not matter.
TEST_F(ModuleRegistryTest, ImportFindsTheModuleBesideTheProgramByExtension)
{
    for (const char* name : {"star.FIT", "star.fts", "star.Fits"}) {
        samples::writeUint8(path(name));
        ASSERT_EQ(run("import " + path(name)), 0) << name << ": " << output;
        EXPECT_NE(output.find("module: FITS Veyrant ("), std::string::npos) << output;
        EXPECT_NE(output.find("selector 4 (finish read): result 0 (success)"), std::string::npos) << output;
    }

    // Compressed files are known by the extension before the suffix; the
    // module reads them itself.
    samples::writeGzipped(path("star.fits.gz"));
    samples::writeTileCompressed(path("star.fits.fz"));
    for (const char* name : {"star.fits.gz", "star.fits.fz"}) {
        ASSERT_EQ(run("import " + path(name)), 0) << name << ": " << output;
        EXPECT_NE(output.find("module: FITS Veyrant ("), std::string::npos) << output;
    }
    // The same readable bytes under another name: the choice goes by the name, so the import is
    // refused although the content would do.
    fs::copy_file(path("star.fits.gz"), path("star.png.gz"));
    EXPECT_EQ(run("import " + path("star.png.gz")), 2);
    EXPECT_NE(output.find("no module beside this program reads " + path("star.png.gz") + " (extension \"png\")"),
              std::string::npos)
        << output;
    // A named module skips the choice by extension, and the same file now imports.
    EXPECT_EQ(run("import " + path("star.png.gz") + " --module " + FITS_MODULE_PATH), 0) << output;
}

}  // namespace
