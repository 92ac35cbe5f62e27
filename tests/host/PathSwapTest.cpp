// A path swapped between a good file and a hostile one with rename(2)
// while it is imported. The module opens the path once and reads only what
// it opened, so each import is of one file or the other, whole: the good
// file's picture or the hostile file's refusal.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "HostProtocol.h"
#include "PictureReceiver.h"
#include "PluginHost.h"
#include "SampleFiles.h"

namespace fs = std::filesystem;

namespace {

constexpr int importCount = 300;

TEST(PathSwapTest, EachImportIsOfOneFileOrTheOther)
{
    const fs::path dir = fs::temp_directory_path() / ("fits-path-swap-" + std::to_string(getpid()));
    fs::create_directories(dir);
    // The same tiled image, once with a tile size of zero, which CFITSIO divides by.
    const fs::path good = dir / "tile-compressed.fits";
    const fs::path hostile = dir / "zero-tile.fits";
    samples::writeTileCompressed(good.string());
    samples::writeZeroTile(hostile.string());
    const fs::path path = dir / "swapped.fits";
    const fs::path link = dir / "next.fits";
    fs::copy_file(good, path);

    Picture expected;
    {
        // One host at a time.
        PluginHost reference(FITS_MODULE_PATH);
        ASSERT_EQ(reference.importFile(good.string()), resultSuccess);
        expected = reference.receiver.picture;
    }

    std::atomic<bool> stop{false};
    std::thread swapper([&] {
        // Each rename replaces the path at once: it always names one of the two.
        for (int i = 0; !stop; ++i)
            if (::link((i % 2 == 0 ? hostile : good).c_str(), link.c_str()) == 0)
                std::rename(link.c_str(), path.c_str());
    });
    int pictures = 0;
    int refusals = 0;
    for (int i = 0; i < importCount; ++i) {
        PluginHost host(FITS_MODULE_PATH);
        host.noInteraction = true;
        const int16_t result = host.importFile(path.string());
        if (result == resultSuccess) {
            ++pictures;
            EXPECT_TRUE(host.receiver.picture.complete());
            EXPECT_EQ(host.receiver.picture.planes, expected.planes);
        } else {
            ++refusals;
            EXPECT_EQ(result, resultFileUnreadable);
        }
        EXPECT_TRUE(host.services.liveBlocks.empty());
        EXPECT_EQ(host.buffers.liveCount(), 0u);
    }
    stop = true;
    swapper.join();
    RecordProperty("pictures", pictures);
    RecordProperty("refusals", refusals);
    fs::remove_all(dir);
}

}  // namespace
