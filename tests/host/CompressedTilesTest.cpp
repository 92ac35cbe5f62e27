// Tile-compressed files through the host: each hostile tile gets the alert
// for invalid data and leaves nothing behind, and tiles that CFITSIO writes
// larger than the image give the picture of the uncompressed image.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "HostProtocol.h"
#include "HostileTiles.h"
#include "PluginHost.h"
#include "SampleFiles.h"

namespace fs = std::filesystem;

namespace {

// The whole text of the alert, compared for equality below, so exactly one alert in exactly these
// words passes.
const char badData[] = "This file contains invalid data and cannot be opened.";

class CompressedTilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folder.
        dir_ = fs::temp_directory_path() / ("fits-compressed-tiles-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(CompressedTilesTest, EachHostileTileGetsTheInvalidDataAlertAndLeavesNothingBehind)
{
    for (const samples::SampleKind& kind : samples::hostileTileKinds()) {
        const std::string path = (dir_ / kind.fileName).string();
        kind.write(path);
        // The same bad file both ways: with the user the module tells the reason in an alert and
        // answers cancelled; without, it stays silent and the result code carries the failure.
        for (bool interactive : {true, false}) {
            SCOPED_TRACE(testing::Message() << kind.fileName << (interactive ? " with the user" : " without"));
            // A new host for each import, so that the alerts, blocks and buffers counted below
            // belong to this one alone.
            PluginHost host(FITS_MODULE_PATH);
            host.noInteraction = !interactive;
            EXPECT_EQ(host.importFile(path), interactive ? resultCancelled : resultFileUnreadable);
            if (interactive)
                EXPECT_EQ(host.services.alerts, std::vector<std::string>{badData});
            else
                EXPECT_TRUE(host.services.alerts.empty());
            EXPECT_TRUE(host.services.liveBlocks.empty());
            EXPECT_EQ(host.buffers.liveCount(), 0u);
        }
    }
}

TEST_F(CompressedTilesTest, TilesLargerThanTheImageGiveTheUncompressedPicture)
{
    using samples::Compression;
    const std::vector<long> axes = {40, 30};
    std::vector<double> values = samples::rampValues(axes[0], axes[1]);
    for (double& value : values)
        value *= 17.0;
    // Writes the image with the given options, imports it with a host of its own and answers the
    // planes received; a name used again is written anew.
    const auto picture = [&](const std::string& name, const samples::ImageOptions& options) {
        const std::string path = (dir_ / name).string();
        samples::writeImage(path, 16, axes, values, options);
        PluginHost host(FITS_MODULE_PATH);
        EXPECT_EQ(host.importFile(path), resultSuccess);
        EXPECT_TRUE(host.receiver.picture.complete());
        return host.receiver.picture.planes;
    };
    const auto uncompressed = picture("plain.fits", {});
    // Two empty pictures would compare equal, so without this check the comparisons below could
    // pass with nothing received.
    ASSERT_FALSE(uncompressed.empty());
    for (const Compression compression :
         {Compression::Rice, Compression::Gzip, Compression::Plio, Compression::Hcompress}) {
        SCOPED_TRACE(static_cast<int>(compression));
        samples::ImageOptions options;
        options.compression = compression;
        // One tile of 100 x 100 covers the whole image of 40 x 30: 10000 pixels for 1200.
        options.tile = {100, 100};
        EXPECT_EQ(picture("tiled.fits", options), uncompressed);
    }
}

}  // namespace
