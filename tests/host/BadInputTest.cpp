// Every broken or unsupported file the generator makes, run through the
// host with and without the user: the alert and result the editor expects,
// and nothing left behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <iterator>
#include <utility>
#include <vector>

#include "HostProtocol.h"
#include "PluginHost.h"
#include "SampleFiles.h"

namespace fs = std::filesystem;

namespace {

const char notFits[] = "The selected file is not a valid FITS file.";
const char noImage[] = "The selected file doesn't contain any supported images.";
const char badData[] = "This file contains invalid data and cannot be opened.";

struct BadInput {
    const char* file;  // a sample kind, or a name that does not exist
    const char* alert;
};

// Every file the editor must refuse, with its alert; every other sample imports.
const BadInput badInputs[] = {
    {"truncated-header.fits", notFits},  {"garbage.fits", notFits},
    {"empty.fits", notFits},             {"text.fits", notFits},
    {"does-not-exist.fits", notFits},    {"directory.fits", notFits},
    {"table-only.fits", noImage},        {"unsupported-axes.fits", noImage},
    {"naxis4-double.fits", noImage},     {"zero-axis.fits", noImage},
    {"wide.fits", noImage},              {"truncated-data.fits", badData},
    {"lying-header.fits", badData},      {"damaged-compressed.fits", badData},
    {"text-axis.fits", badData},         {"text-naxis.fits", badData},
    {"zero-tile.fits", badData},         {"damaged-rice.fits", badData},
    {"damaged-plio.fits", badData},      {"damaged-hcompress.fits", badData},
    {"huge-descriptor.fits", badData},   {"shared-tiles.fits", badData},
    {"gzip-claim.fits.gz", badData},
};

bool isRefused(const std::string& file)
{
    return std::any_of(std::begin(badInputs), std::end(badInputs),
                       [&](const BadInput& input) { return file == input.file; });
}

class BadInputTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        dir_ = fs::temp_directory_path() / ("fits-bad-input-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        for (const auto* kinds : {&samples::sampleKinds(), &samples::hostileSampleKinds()})
            for (const samples::SampleKind& kind : *kinds)
                kind.write((dir_ / kind.fileName).string());
        fs::create_directories(dir_ / "directory.fits");
    }
    static void TearDownTestSuite() { fs::remove_all(dir_); }

    static fs::path dir_;
};

fs::path BadInputTest::dir_;

TEST_F(BadInputTest, EachFileGetsItsAlertAndLeavesNothingBehind)
{
    // The generator really wrote what the table names.
    ASSERT_TRUE(fs::exists(dir_ / "garbage.fits"));

    for (const BadInput& c : badInputs) {
        for (bool interactive : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.file << (interactive ? " with the user" : " without"));
            PluginHost host(FITS_MODULE_PATH);
            host.noInteraction = !interactive;
            EXPECT_EQ(host.importFile((dir_ / c.file).string()),
                      interactive ? resultCancelled : resultFileUnreadable);
            if (interactive)
                EXPECT_EQ(host.services.alerts, std::vector<std::string>{c.alert});
            else
                EXPECT_TRUE(host.services.alerts.empty());
            EXPECT_TRUE(host.services.liveBlocks.empty());
            EXPECT_EQ(host.buffers.liveCount(), 0u);
            EXPECT_TRUE(host.services.protocolErrors.empty());
            EXPECT_TRUE(host.buffers.protocolErrors.empty());
            EXPECT_TRUE(host.receiver.protocolErrors.empty());
        }
    }
}

TEST_F(BadInputTest, EveryGoodSampleImports)
{
    for (const samples::SampleKind& kind : samples::sampleKinds()) {
        const std::string name = kind.fileName;
        SCOPED_TRACE(name);
        // A damaged sample without its row would be imported nowhere.
        if (kind.damaged) {
            EXPECT_TRUE(isRefused(name));
            continue;
        }
        if (isRefused(name))
            continue;
        PluginHost host(FITS_MODULE_PATH);
        EXPECT_EQ(host.importFile((dir_ / name).string()), resultSuccess);
        EXPECT_TRUE(host.receiver.picture.complete());
        EXPECT_TRUE(host.services.liveBlocks.empty());
        EXPECT_EQ(host.buffers.liveCount(), 0u);
    }
}

TEST_F(BadInputTest, NamesAreTakenLiterally)
{
    // CFITSIO's extended file-name syntax would read "[1]" as an HDU and "+1" as an extension.
    const std::pair<const char*, const char*> copies[] = {
        {"uint8.fits", "star[1].fits"},
        {"gzipped.fits.gz", "star[1].fits.gz"},
        {"tile-compressed.fits", "tile+1.fits"},
    };
    for (const auto& [sample, name] : copies) {
        SCOPED_TRACE(name);
        fs::copy_file(dir_ / sample, dir_ / name, fs::copy_options::overwrite_existing);
        PluginHost host(FITS_MODULE_PATH);
        EXPECT_EQ(host.importFile((dir_ / name).string()), resultSuccess);
        EXPECT_TRUE(host.receiver.picture.complete());
    }
    // Nor does a missing name open a compressed file beside it.
    PluginHost host(FITS_MODULE_PATH);
    EXPECT_EQ(host.importFile((dir_ / "gzipped.fits").string()), resultFileUnreadable);
}

}  // namespace
