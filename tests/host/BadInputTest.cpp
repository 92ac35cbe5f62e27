// Every broken, hostile or unsupported file the generator makes, run
// through the host with and without the user: the alert and result the
// editor expects, within a bound of time and memory, and nothing left
// behind.
#include <gtest/gtest.h>

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "HostProtocol.h"
#include "PictureReceiver.h"
#include "PluginHost.h"
#include "SampleFiles.h"

namespace fs = std::filesystem;

namespace {

const char notFits[] = "The selected file is not a valid FITS file.";
const char noImage[] = "The selected file doesn't contain any supported images.";
const char badData[] = "This file contains invalid data and cannot be opened.";

constexpr int64_t mebibyte = int64_t{1} << 20;
constexpr int64_t gibibyte = int64_t{1} << 30;

struct BadInput {
    const char* file;  // a sample kind, a bomb below, or a name that does not exist
    const char* alert;
    // The image the header describes, of which the import may take four
    // times and 64 MiB.
    int64_t decodedBytes = 0;
    int seconds = 10;
};

// gzip files of a 2 x 2 image and zeros behind it, written for the test.
const std::pair<const char*, uint64_t> gzipBombs[] = {
    {"bomb-4g.fits.gz", uint64_t{4} << 30},
    {"bomb-40g.fits.gz", uint64_t{40} << 30},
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
    // Cards CFITSIO reads otherwise than columns say: other spellings of a
    // name, HIERARCH, a second copy in another case, a blank it skips, the
    // places it puts the next HDU, where it ends a header.
    {"unpadded-zimage.fits", badData},   {"nbsp-tile.fits", badData},
    {"hierarch-zimage.fits", badData},   {"ztile-lowercase.fits", badData},
    {"ztile-unpadded.fits", badData},    {"ztile-hierarch.fits", badData},
    {"xtension-blank.fits", badData},    {"zcmptype-lowercase.fits", badData},
    {"theap-beyond.fits", badData},      {"theap-spelled.fits", badData},
    {"pcount-hierarch.fits", badData},   {"pcount-unpadded.fits", badData},
    {"end-equals.fits", badData},
    // A ZIMAGE that CFITSIO does not read as one is given to it blank: a
    // table without an image.
    {"nbsp-zimage.fits", noImage},
    // Inflated only as far as the headers say, and one block.
    {"bomb-4g.fits.gz", badData, 0, 1},  {"bomb-40g.fits.gz", badData, 0, 1},
};

// The peak of the process's resident memory since the last reset, less
// what it held at the reset, from the Linux kernel's account; nothing
// where there is none (the Windows build's run of this table), which
// leaves the module's own blocks to bound.
class ResidentGrowth {
public:
    ResidentGrowth()
    {
        // Writing 5 there resets the peak to what is resident now.
        std::ofstream("/proc/self/clear_refs") << "5";
        start_ = status("VmRSS:");
    }
    int64_t bytes() const { return status("VmHWM:") - start_; }

private:
    static int64_t status(const std::string& field)
    {
        std::ifstream in("/proc/self/status");
        std::string line;
        while (std::getline(in, line))
            if (line.compare(0, field.size(), field) == 0)
                return std::stoll(line.substr(field.size())) * 1024;
        return 0;
    }

    int64_t start_ = 0;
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
        for (const auto& [name, zeros] : gzipBombs)
            samples::writeGzipBomb((dir_ / name).string(), zeros);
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
            const ResidentGrowth growth;
            const auto start = std::chrono::steady_clock::now();
            PluginHost host(FITS_MODULE_PATH);
            host.noInteraction = !interactive;
            EXPECT_EQ(host.importFile((dir_ / c.file).string()),
                      interactive ? resultCancelled : resultFileUnreadable);
            const int64_t bound = 4 * c.decodedBytes + 64 * mebibyte;
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(c.seconds));
            EXPECT_LT(growth.bytes(), bound);
            EXPECT_LT(static_cast<int64_t>(host.services.peakBlockBytes()), bound);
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

// The samples' pictures as the host received them.
Picture importedPicture(const fs::path& file)
{
    PluginHost host(FITS_MODULE_PATH);
    EXPECT_EQ(host.importFile(file.string()), resultSuccess) << file;
    EXPECT_TRUE(host.receiver.picture.complete());
    return host.receiver.picture;
}

void expectSamePicture(const Picture& actual, const Picture& expected)
{
    EXPECT_EQ(actual.width, expected.width);
    EXPECT_EQ(actual.height, expected.height);
    EXPECT_EQ(actual.depth, expected.depth);
    EXPECT_EQ(actual.planes, expected.planes);
}

TEST_F(BadInputTest, FilesWrittenOtherwiseImportAsTheirPlainCounterparts)
{
    // The gzip sample's plain counterpart is its own content.
    {
        std::unique_ptr<gzFile_s, int (*)(gzFile)> in(gzopen((dir_ / "gzipped.fits.gz").string().c_str(), "rb"), gzclose);
        ASSERT_TRUE(in);
        std::vector<char> bytes(1 << 20);
        const int length = gzread(in.get(), bytes.data(), static_cast<unsigned>(bytes.size()));
        ASSERT_GT(length, 0);
        std::ofstream(dir_ / "gunzipped.fits", std::ios::binary).write(bytes.data(), length);
    }
    const std::pair<const char*, const char*> counterparts[] = {
        {"unpadded.fits", "uint8.fits"},        // a last block without its padding
        {"foreign-cards.fits", "uint8.fits"},   // HIERARCH and lower-case cards nobody reads
        {"gzipped.fits.gz", "gunzipped.fits"},  // inflated once, by the module
    };
    for (const auto& [file, plain] : counterparts) {
        SCOPED_TRACE(file);
        expectSamePicture(importedPicture(dir_ / file), importedPicture(dir_ / plain));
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
