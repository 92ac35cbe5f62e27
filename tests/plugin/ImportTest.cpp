// Imports through the entry point, as the editor runs them: the handlers'
// alerts and results, and the delivered picture checked against values
// computed here from the fixture's own numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "HostProtocol.h"
#include "PluginHost.h"
#include "SampleFiles.h"
#include "VersionRecord.h"

namespace fs = std::filesystem;

namespace {

// Fixture for imports of one FITS file each. A test writes its files under a directory of its
// process, builds a PluginHost, sets the host's faults and preferences, and then calls importFile,
// because what is set later can't affect that import. Checks read the host's records afterwards,
// so the host must still be in scope.
class Import : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes that run side by side out of each other's files.
        // Tests in one process share the name, which is why TearDown has to remove the directory.
        dir_ = fs::temp_directory_path() / ("fits-import-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override
    {
        // The version record is set outside the PluginHost object and outlives it. A test that
        // ends on "2.0" or "7.0" would otherwise pass that version on to the tests that set none.
        // GoogleTest runs TearDown even when an ASSERT has ended the test early.
        setHostVersionRecord(buildVersionRecord("8.0"));
        fs::remove_all(dir_);
    }
    // An empty name gives the directory with its trailing separator; ALongestPathIsReadWhole
    // counts on that when it joins a name by plain concatenation.
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Nothing of the import stays with the host once it has ended.
    static void expectNothingHeld(const PluginHost& host)
    {
        // EXPECT rather than ASSERT, so one run reports each kind of leftover: memory blocks,
        // buffers, suites, and calls that broke a protocol.
        EXPECT_TRUE(host.services.liveBlocks.empty());
        EXPECT_EQ(host.buffers.liveCount(), 0u);
        EXPECT_TRUE(host.services.heldSuites().empty());
        EXPECT_TRUE(host.services.protocolErrors.empty());
        EXPECT_TRUE(host.buffers.protocolErrors.empty());
        EXPECT_TRUE(host.receiver.protocolErrors.empty());
    }

private:
    fs::path dir_;
};

// The linear mapping from the plane's minimum to its maximum, in the order
// of operations of the module, truncated toward zero after clamping.
uint16_t linearOutput(double sample, double minimum, double maximum, double outputMax)
{
    // The range must not be empty: equal minimum and maximum divide by zero, so the constant plane
    // is checked against 65535 directly. For a ramp from 0 to 17 at 16 bits the scale is 65535 /
    // 17 = 3855, and sample 2 gives 7710.
    double scale = outputMax / (maximum - minimum);
    // Multiplying out as (sample - minimum) * scale is equal on paper but can round differently.
    // Since the result is truncated, a difference in the last bit can move a pixel by a whole
    // level and fail the exact comparison.
    double value = sample * scale + -minimum * scale;
    // Rounding can push the ends of the range slightly past 0 or outputMax. Clamping has to come
    // before the cast, as converting a double outside the range of uint16_t is undefined.
    value = value < 0 ? 0 : value > outputMax ? outputMax : value;
    return static_cast<uint16_t>(value);
}

// One row of the stretch test: how the samples are stored, and the depth the host should receive.
// The depth does not follow from bitpix alone, since 32-bit and floating-point samples arrive at
// 16 bits.
struct LinearCase {
    const char* name;
    int bitpix;
    samples::ImageOptions options;
    double minimumStored;  // of the ramp, before scaling
    int depth;
    // Has a default so that a row names a version just where the version changes the outcome.
    const char* hostVersion = "8.0";
};

TEST_F(Import, WithoutTheUserTheFirstPlaneIsStretchedFromMinimumToMaximum)
{
    const long width = 7, height = 5;
    samples::ImageOptions scaled;
    scaled.bscale = 0.5;
    scaled.bzero = 100;
    const LinearCase cases[] = {
        {"uint8", 8, {}, 3, 8},
        {"int16", 16, {}, -20, 16},
        {"int32", 32, {}, -100000, 16},
        {"float32", -32, {}, -2.5, 16},
        {"float64", -64, {}, 1e6, 16},
        {"scaled", 16, scaled, -7, 16},
        // A host of major version 2 takes 8-bit data only, with or without the dialog.
        {"int16 on a host of major version 2", 16, {}, -20, 8, "2.0"},
    };
    for (const LinearCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> stored = samples::rampValues(width, height, c.minimumStored);
        // Applied to the ramp after it is built, so the stored minimum of this row is -100000 *
        // 1000 = -100,000,000, still within 32 bits. The expected range is read from the stored
        // values below and follows along.
        if (c.bitpix == 32)
            for (double& v : stored)
                v *= 1000;  // reach beyond 16 bits
        samples::writeImage(path("linear.fits"), c.bitpix, {width, height}, stored, c.options);
        // Set for each row, because the record keeps the version of the row before.
        setHostVersionRecord(buildVersionRecord(c.hostVersion));
        PluginHost host(FITS_MODULE_PATH);
        ASSERT_EQ(host.importFile(path("linear.fits")), resultSuccess);

        const Picture& picture = host.receiver.picture;
        // Width and height must match before going on: the loops below index the plane with the
        // expected size.
        ASSERT_EQ(picture.width, width);
        ASSERT_EQ(picture.height, height);
        EXPECT_EQ(picture.depth, c.depth);
        EXPECT_EQ(host.formatParams.imageMode, c.depth == 8 ? imageModeGray8 : imageModeGray16);
        EXPECT_EQ(picture.planeCount, 1);
        EXPECT_EQ(picture.maxValue, c.depth == 16 ? 65535 : 0);
        double bscale = c.options.bscale.value_or(1.0), bzero = c.options.bzero.value_or(0.0);
        // First and last sample serve as minimum and maximum because the ramp ascends and each
        // bscale used here is positive; a negative one would swap them. In the scaled row the
        // minimum is -7 * 0.5 + 100 = 96.5.
        double minimum = stored.front() * bscale + bzero, maximum = stored.back() * bscale + bzero;
        double outputMax = c.depth == 8 ? 255.0 : 65535.0;
        for (long fitsRow = 0; fitsRow < height; ++fitsRow) {
            // FITS stores the bottom row first, the picture the top row first. With a height of 5,
            // FITS row 0 is picture row 4.
            long pictureRow = height - 1 - fitsRow;
            for (long x = 0; x < width; ++x) {
                double physical = stored[fitsRow * width + x] * bscale + bzero;
                ASSERT_EQ(picture.planes[0][pictureRow * width + x],
                          linearOutput(physical, minimum, maximum, outputMax))
                    << x << "," << fitsRow;
            }
        }
        EXPECT_EQ(picture.planes[0][(height - 1) * width], 0);        // the minimum, bottom left
        EXPECT_EQ(picture.planes[0][width - 1], outputMax);            // the maximum, top right
        // Progress is counted in rows over all planes, and here there is one plane.
        EXPECT_EQ(host.receiver.progress.back().total, height);
        expectNothingHeld(host);
    }
}

TEST_F(Import, UndefinedPixelsAreBlackAndTransparentWhenTheHostTakesATransparencyPlane)
{
    const long width = 4, height = 3;
    std::vector<double> values = samples::rampValues(width, height);
    values[5] = NAN;  // x 1, FITS row 1
    samples::writeImage(path("nan.fits"), -32, {width, height}, values);

    struct Case {
        const char* hostVersion;
        bool presetTransparency;
        int planes;
        // Not compared in the row with one plane, which has no transparency plane to look at.
        uint16_t opaque;
    };
    const Case cases[] = {
        {"8.0", true, 2, 65535},
        {"7.0", true, 2, 255},  // major version 7 takes 255 as opaque at 16 bits
        {"8.0", false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hostVersion << " " << c.presetTransparency);
        setHostVersionRecord(buildVersionRecord(c.hostVersion));
        PluginHost host(FITS_MODULE_PATH);
        host.presetTransparency = c.presetTransparency;
        ASSERT_EQ(host.importFile(path("nan.fits")), resultSuccess);
        const Picture& picture = host.receiver.picture;
        ASSERT_EQ(picture.planeCount, c.planes);
        EXPECT_EQ(host.receiver.progress.back().total, c.planes * height);
        // Row 1 is the middle of three, so the flip leaves it in place: (3 - 1 - 1) * 4 + 1 = 5,
        // the same index as in the values written.
        const long undefinedAt = (height - 1 - 1) * width + 1;
        EXPECT_EQ(picture.planes[0][undefinedAt], 0);
        // The largest defined value still reaches full white, so the NaN has not disturbed the
        // minimum and maximum of the stretch.
        EXPECT_EQ(picture.planes[0][width - 1], 65535);
        if (c.planes == 2) {
            EXPECT_EQ(host.formatParams.transparencyIndex, 1);
            for (long i = 0; i < width * height; ++i)
                EXPECT_EQ(picture.planes[1][i], i == undefinedAt ? 0 : c.opaque) << i;
        }
        expectNothingHeld(host);
    }
}

TEST_F(Import, FirstSupportedImageIsTheOneImported)
{
    samples::writeMultiExtension(path("multi.fits"));
    PluginHost host(FITS_MODULE_PATH);
    ASSERT_EQ(host.importFile(path("multi.fits")), resultSuccess);
    // The size alone tells which of the file's images was chosen.
    EXPECT_EQ(host.receiver.picture.width, samples::rampWidth);
    EXPECT_EQ(host.receiver.picture.height, samples::rampHeight);
}

// Its levels are equal, a threshold that every pixel reaches.
TEST_F(Import, AConstantPlaneIsDeliveredWhite)
{
    samples::writeConstant(path("constant.fits"));
    PluginHost host(FITS_MODULE_PATH);
    ASSERT_EQ(host.importFile(path("constant.fits")), resultSuccess);
    // An empty plane would pass the loop below without a single comparison.
    ASSERT_FALSE(host.receiver.picture.planes[0].empty());
    for (uint16_t value : host.receiver.picture.planes[0])
        ASSERT_EQ(value, 65535);
}

// Files that CFITSIO reads only when asked the right way, or that hold more
// columns and cards than an ordinary one: each arrives as the picture of its
// uncompressed image would.
TEST_F(Import, ValidFilesImportAsTheirPlainImagesDo)
{
    using samples::Compression;
    // Two writers for one picture: the file under test and its plain counterpart. Both are
    // imported, so the expected pixels come from the module itself and not from linearOutput.
    struct Case {
        const char* name;
        std::function<void(const std::string&)> write;
        std::function<void(const std::string&)> plain;  // the same image, uncompressed and alone
    };
    // Returns a writer for the given bitpix. The inner lambda captures bitpix by value because it
    // is called long after this one has returned.
    const auto unsignedRamp = [](int bitpix) {
        return [bitpix](const std::string& path) {
            samples::writeImages(path, {samples::unsignedRamp(bitpix, {samples::singleTileWidth, samples::singleTileHeight})});
        };
    };
    const auto singleTile = [](int bitpix, Compression compression) {
        return [bitpix, compression](const std::string& path) { samples::writeSingleTile(path, bitpix, compression); };
    };
    const Case cases[] = {
        {"fpack -h, uint16", singleTile(16, Compression::Hcompress), unsignedRamp(16)},
        {"fpack -w, uint16", singleTile(16, Compression::Rice), unsignedRamp(16)},
        {"one gzip tile, uint16", singleTile(16, Compression::Gzip), unsignedRamp(16)},
        {"fpack -h, uint32", singleTile(32, Compression::Hcompress), unsignedRamp(32)},
        {"fpack -w, uint32", singleTile(32, Compression::Rice), unsignedRamp(32)},
        {"one gzip tile, uint32", singleTile(32, Compression::Gzip), unsignedRamp(32)},
        {"a 999-column table of 10,000 cards before the image", samples::writeManyColumns,
         [](const std::string& path) {
             samples::writeImage(path, 16, {samples::rampWidth, samples::rampHeight},
                                 samples::rampValues(samples::rampWidth, samples::rampHeight));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both names are used again for each row, so a writer has to replace the file left by the
        // row before.
        c.write(path("valid.fits"));
        c.plain(path("plain.fits"));
        Picture plain;
        {
            // The plain import has a host of its own, gone before the second is built; the picture
            // is copied out because it belongs to that host.
            PluginHost host(FITS_MODULE_PATH);
            ASSERT_EQ(host.importFile(path("plain.fits")), resultSuccess);
            plain = host.receiver.picture;
        }
        PluginHost host(FITS_MODULE_PATH);
        ASSERT_EQ(host.importFile(path("valid.fits")), resultSuccess);
        EXPECT_EQ(host.receiver.picture.width, plain.width);
        EXPECT_EQ(host.receiver.picture.height, plain.height);
        EXPECT_EQ(host.receiver.picture.planes, plain.planes);
        // Equal planes are not enough: two transfers that stopped at the same row would also
        // match.
        EXPECT_TRUE(host.receiver.picture.complete());
        expectNothingHeld(host);
    }
}

TEST_F(Import, AnImageBesideTablesOfManyColumnsImports)
{
    samples::writeSolarTables(path("solar.fits"));
    PluginHost host(FITS_MODULE_PATH);
    ASSERT_EQ(host.importFile(path("solar.fits")), resultSuccess);
    const Picture& picture = host.receiver.picture;
    ASSERT_EQ(picture.width, 64);
    ASSERT_EQ(picture.height, 64);
    // The source's centre, FITS row 24, is the brightest pixel.
    EXPECT_EQ(picture.planes[0][(63 - 24) * 64 + 40], 65535);
    expectNothingHeld(host);
}

// A tile whose ZSCALE is NaN reads as NaN, which CFITSIO does not flag: it is
// undefined all the same, black and transparent, whether or not the image
// has flagged pixels of its own.
TEST_F(Import, ARowScaledByNaNIsUndefined)
{
    for (bool withUndefinedPixel : {false, true}) {
        SCOPED_TRACE(withUndefinedPixel);
        samples::writeNanZscale(path("zscale.fits"), withUndefinedPixel);
        PluginHost host(FITS_MODULE_PATH);
        ASSERT_EQ(host.importFile(path("zscale.fits")), resultSuccess);
        const Picture& picture = host.receiver.picture;
        // Expected in both passes: without a flagged pixel, the NaN row alone has to bring about
        // the transparency plane.
        ASSERT_EQ(picture.planeCount, 2);
        const long width = samples::rampWidth, height = samples::rampHeight;
        for (long fitsRow = 0; fitsRow < height; ++fitsRow) {
            for (long x = 0; x < width; ++x) {
                const long at = (height - 1 - fitsRow) * width + x;
                const bool undefined = fitsRow == samples::nanZscaleRow || (withUndefinedPixel && x == 5 && fitsRow == 5);
                ASSERT_EQ(picture.planes[1][at], undefined ? 0 : 65535) << x << "," << fitsRow;
                // Colour is compared for undefined pixels alone; for the others the opaque value
                // above is the whole check.
                if (undefined) {
                    ASSERT_EQ(picture.planes[0][at], 0) << x << "," << fitsRow;
                }
            }
        }
        expectNothingHeld(host);
    }
}

TEST_F(Import, FilesTheUserCannotHaveEndWithTheirAlert)
{
    samples::writeGarbage(path("garbage.fits"));
    samples::writeTableOnly(path("table.fits"));
    samples::writeTruncatedData(path("truncated.fits"));
    samples::writeUint8(path("good.fits"));
    // Each file is imported with a user present, and those with an alert once more without one.
    // missing.fits is deliberately not written.
    struct Case {
        std::string file;
        int16_t interactiveResult;
        const char* alert;  // null: none
    };
    const Case cases[] = {
        {path("garbage.fits"), resultCancelled, "The selected file is not a valid FITS file."},
        {path("missing.fits"), resultCancelled, "The selected file is not a valid FITS file."},
        {path("table.fits"), resultCancelled, "The selected file doesn't contain any supported images."},
        {path("truncated.fits"), resultCancelled, "This file contains invalid data and cannot be opened."},
        // There is no dialog to confirm yet, so a user's import ends cancelled.
        {path("good.fits"), resultCancelled, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        {
            PluginHost host(FITS_MODULE_PATH);
            // A host starts out without interaction; this makes the import a user's.
            host.noInteraction = false;
            EXPECT_EQ(host.importFile(c.file), c.interactiveResult);
            if (c.alert != nullptr)
                EXPECT_EQ(host.services.alerts, std::vector<std::string>{c.alert});
            else
                EXPECT_TRUE(host.services.alerts.empty());
            expectNothingHeld(host);
        }
        // Without a user the same failure shows no alert and comes back as an error code instead.
        // The good file is left out, since it would import successfully.
        if (c.alert != nullptr) {
            PluginHost host(FITS_MODULE_PATH);
            EXPECT_EQ(host.importFile(c.file), resultFileUnreadable);
            EXPECT_TRUE(host.services.alerts.empty());
            expectNothingHeld(host);
        }
    }
}

TEST_F(Import, ALongestPathIsReadWhole)
{
    std::string dir = path("");
    // The 5 is the length of ".fits". A directory of 24 characters gets 226 times 'p', and 24 +
    // 226 + 5 = 255. The directory must be shorter than 250 characters, or the unsigned
    // subtraction wraps around.
    std::string name = std::string(255 - dir.size() - 5, 'p') + ".fits";
    ASSERT_EQ((dir + name).size(), 255u);
    samples::writeUint8(dir + name);
    PluginHost host(FITS_MODULE_PATH);
    // Success is proof enough: a path cut short would name no existing file.
    EXPECT_EQ(host.importFile(dir + name), resultSuccess);
}

TEST_F(Import, HostWithoutUsableBuffersGetsNoMemory)
{
    samples::writeUint8(path("small.fits"));
    for (int16_t version : {1, 3}) {
        PluginHost host(FITS_MODULE_PATH);
        host.buffers.faults.version = version;
        EXPECT_EQ(host.importFile(path("small.fits")), resultNoMemory);
        expectNothingHeld(host);
    }
    PluginHost host(FITS_MODULE_PATH);
    // The version keeps its default here, so the missing routine alone must cause the refusal.
    host.buffers.faults.missingRoutine = 4;
    EXPECT_EQ(host.importFile(path("small.fits")), resultNoMemory);
}

TEST_F(Import, TheHostCanStopTheTransfer)
{
    const long width = 3, height = 6;
    samples::writeImage(path("stop.fits"), 16, {width, height}, samples::rampValues(width, height));
    PluginHost host(FITS_MODULE_PATH);
    host.receiver.stopAtCall = 3;
    // A value unlike the module's own results, to show that the host's answer is passed back
    // unchanged.
    host.receiver.stopAnswer = -9999;
    // The host's answer ends the import with the selector that delivers.
    EXPECT_EQ(host.importFile(path("stop.fits")), -9999);
    // Nothing follows the failed selector: the host does not call the finish selector, so the
    // module must already have released what it held.
    ASSERT_EQ(host.calls.back().selector, selectorReadContinue);
    // Exactly three: after the stop the module does not ask the host for another row.
    EXPECT_EQ(host.receiver.advanceCalls, 3);
    // The three rows delivered are the bottom three of the picture.
    EXPECT_EQ(host.receiver.picture.rowsDelivered[0], 3);
    const Picture& picture = host.receiver.picture;
    for (long x = 0; x < width; ++x) {
        // The bottom row holds 0, 1 and 2, giving 0, 3855 and 7710. The scale uses the whole
        // plane's maximum of 17, although the rows that contain it were not reached.
        EXPECT_EQ(picture.planes[0][(height - 1) * width + x], linearOutput(x, 0, width * height - 1, 65535));
        // The top row holds 15 to 17 and would be 57825 or more if delivered, so a zero can't be
        // mistaken for a delivered pixel.
        EXPECT_EQ(picture.planes[0][0 * width + x], 0);  // never delivered
    }
    expectNothingHeld(host);
}

}  // namespace
