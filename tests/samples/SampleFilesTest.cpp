// The sample files are what the module's tests stand on, so each kind is read
// back through CFITSIO and held to what SampleFiles.h promises.
#include "SampleFiles.h"

#include <fitsio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

// CFITSIO 4.2 loses a tile's buffer when the tile fails to decompress, as
// damaged-compressed.fits makes it; a sanitizer build would blame the test.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer takes one suppression a line and drops a leak when a frame of its allocation
    // stack matches the text after "leak:". Leaks from other functions are still reported.
    return "leak:imcomp_decompress_tile\n";
}

namespace {

namespace fs = std::filesystem;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

struct FitsCloser {
    void operator()(fitsfile* file) const
    {
        // A deleter has no way to hand back an error, so the status of closing is dropped.
        // unique_ptr does not call the closer for a null handle.
        int status = 0;
        fits_close_file(file, &status);
    }
};
using Fits = std::unique_ptr<fitsfile, FitsCloser>;

// Follows CFITSIO's convention for status: it must come in as 0, and a non-zero value coming in
// makes the open do nothing. On failure the handle is null and the reason is left in status, which
// the caller has to check before using the file.
Fits openFits(const std::string& path, int& status)
{
    fitsfile* file = nullptr;
    fits_open_file(&file, path.c_str(), READONLY, &status);
    return Fits(status == 0 ? file : nullptr);
}

struct Image {
    int bitpix = 0;
    std::vector<long> axes;
    std::vector<double> values;      // physical, read without null checking
    std::vector<char> undefined;     // CFITSIO's null flags
};

// Reads the image in the current HDU as CFITSIO hands it to a reader: scaled
// to physical values, with BLANK and non-finite samples flagged.
Image readImage(fitsfile* file)
{
    Image image;
    int status = 0;
    int naxis = 0;
    // Room for nine axes. CFITSIO fills in at most that many lengths but reports the file's own
    // axis count in naxis, so this helper is for images of nine axes or fewer.
    long axes[9] = {};
    fits_get_img_param(file, 9, &image.bitpix, &naxis, axes, &status);
    image.axes.assign(axes, axes + naxis);
    // An empty product would be 1, so an image without axes has to start from 0 to have no pixels.
    // A zero-length axis, such as 10 x 0, also ends at 0 and skips the reads below.
    LONGLONG count = naxis == 0 ? 0 : 1;
    for (long axis : image.axes)
        count *= axis;
    image.values.resize(static_cast<size_t>(count));
    image.undefined.resize(static_cast<size_t>(count));
    if (count > 0) {
        // Flags first: CFITSIO 4.2 keeps a decompressed tile for the next
        // read, and a read with flags of a tile that a read without them
        // kept copies its flags from a null pointer.
        int anyNull = 0;
        std::vector<double> flagged(static_cast<size_t>(count));
        // Only the flags are kept from this read; the values it delivers go into a scratch buffer.
        fits_read_imgnull(file, TDOUBLE, 1, count, flagged.data(), image.undefined.data(), &anyNull, &status);
        // The null pointer for the null value switches null checking off, so a BLANK sample
        // arrives as its scaled number and a NaN stays NaN. That lets the tests compare the stored
        // value and the flag separately.
        fits_read_img(file, TDOUBLE, 1, count, nullptr, image.values.data(), &anyNull, &status);
    }
    EXPECT_EQ(status, 0);
    return image;
}

std::vector<unsigned char> fileBytes(const fs::path& path)
{
    // Binary mode and istreambuf_iterator keep every byte, whitespace included. A file that cannot
    // be opened gives an empty vector, not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The process number keeps test processes that run at the same time out of each other's files.
// Within one process the same name gives the same path.
std::string uniqueDirectory(const std::string& name)
{
    return (fs::path(::testing::TempDir()) / (name + "-" + std::to_string(::getpid()))).string();
}

// Every test gets the kinds freshly written. Writing in SetUp, not in a
// suite set-up, makes a writer that throws fail the test: gtest reports a
// suite set-up's exception as skipped tests, which ctest counts as passing.
class SampleFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        directory_ = uniqueDirectory("fits-samples");
        fs::create_directories(directory_);
        // Only the ordinary and the damaged kinds are written here; a test that needs the hostile
        // kinds writes them itself. A failed assertion in SetUp makes gtest skip the test's body
        // but still run TearDown.
        for (const samples::SampleKind& kind : samples::sampleKinds())
            ASSERT_NO_THROW(kind.write(path(kind.fileName))) << kind.fileName;
    }
    // Also takes away the extra files that tests write through path(), such as frame.fits and
    // zscale.fits.
    void TearDown() override { fs::remove_all(directory_); }

    std::string path(const std::string& fileName) const { return (fs::path(directory_) / fileName).string(); }

    // Opens one of this test's files and moves to an HDU, counted from 1. If the open fails, the
    // non-zero status makes the move return at once without touching the null handle. The
    // expectation below then records the failure, but the caller still receives the handle.
    Fits openAt(const std::string& fileName, int hdu) const
    {
        int status = 0;
        Fits file = openFits(path(fileName), status);
        int type = 0;
        fits_movabs_hdu(file.get(), hdu, &type, &status);
        EXPECT_EQ(status, 0) << fileName;
        return file;
    }

    // The names a table of cases must cover: the tests compare this set with the files they
    // visited, so a kind that is added or removed without its case fails.
    static std::set<std::string> kindNames(bool damaged)
    {
        std::set<std::string> names;
        for (const samples::SampleKind& kind : samples::sampleKinds())
            if (kind.damaged == damaged)
                names.insert(kind.fileName);
        return names;
    }

    std::string directory_;
};

// What CFITSIO should report for one HDU. Axes stand in FITS order, fastest first, so {512, 384}
// is 512 pixels wide and 384 high. For a table only the type is compared.
struct HduShape {
    int type;
    int bitpix;                  // BITPIX as written (for images)
    std::vector<long> axes;
};

TEST_F(SampleFilesTest, GoodKindsHaveTheirHdus)
{
    const HduShape emptyPrimary{IMAGE_HDU, 8, {}};
    const HduShape table{BINARY_TBL, 0, {}};
    // CFITSIO presents a tile-compressed table as an image HDU with the shape of the uncompressed
    // picture. That is why the compressed files list IMAGE_HDU at position 2, behind a primary
    // without axes.
    const std::vector<std::pair<std::string, std::vector<HduShape>>> cases = {
        {"starfield.fits", {{IMAGE_HDU, 16, {512, 384}}}},
        {"float-nan.fits", {{IMAGE_HDU, -32, {64, 48}}}},
        {"float-inf.fits", {{IMAGE_HDU, -32, {64, 48}}}},
        {"int16-blank.fits", {{IMAGE_HDU, 16, {64, 48}}}},
        {"scaled.fits", {{IMAGE_HDU, 16, {64, 48}}}},
        {"uint16.fits", {{IMAGE_HDU, 16, {64, 48}}}},
        {"unscaled.fits", {{IMAGE_HDU, 16, {64, 48}}}},
        {"bscale-novalue.fits", {{IMAGE_HDU, 16, {64, 48}}}},
        {"uint8.fits", {{IMAGE_HDU, 8, {16, 16}}}},
        {"int32.fits", {{IMAGE_HDU, 32, {16, 16}}}},
        {"float64.fits", {{IMAGE_HDU, -64, {16, 16}}}},
        {"cube.fits", {{IMAGE_HDU, 16, {32, 24, 5}}}},
        {"naxis4-single.fits", {{IMAGE_HDU, 16, {16, 12, 3, 1}}}},
        {"naxis4-double.fits", {{IMAGE_HDU, 16, {16, 12, 3, 2}}}},
        {"multi-extension.fits", {emptyPrimary, {IMAGE_HDU, 16, {64, 48}}, table, {IMAGE_HDU, -32, {32, 16}}}},
        {"table-only.fits", {emptyPrimary, table}},
        {"unsupported-axes.fits", {{IMAGE_HDU, 16, {100}}, {IMAGE_HDU, 16, {2, 2, 2, 2, 2}}}},
        {"all-nan.fits", {{IMAGE_HDU, -32, {16, 12}}}},
        {"constant.fits", {{IMAGE_HDU, 16, {16, 12}}}},
        {"mosaic_nan_border.fits", {{IMAGE_HDU, -32, {50, 40}}}},
        {"tile-compressed.fits", {{IMAGE_HDU, 16, {}}, {IMAGE_HDU, 16, {128, 96}}}},
        {"gzipped.fits.gz", {{IMAGE_HDU, 16, {64, 48}}}},
        {"zero-axis.fits", {{IMAGE_HDU, 16, {10, 0}}}},
        {"wide.fits", {{IMAGE_HDU, 8, {40000, 2}}}},
        {"unpadded.fits", {{IMAGE_HDU, 8, {16, 16}}}},
        {"foreign-cards.fits", {{IMAGE_HDU, 8, {16, 16}}}},
        {"blank_int16.fits", {{IMAGE_HDU, 16, {64, 48}}}},
        {"constant_plane.fits", {{IMAGE_HDU, -32, {32, 24}}}},
        {"all_nan_plane.fits", {{IMAGE_HDU, -32, {32, 24, 2}}}},
        {"fpack-h-uint16.fits", {{IMAGE_HDU, 16, {}}, {IMAGE_HDU, 16, {100, 10}}}},
        {"fpack-w-uint16.fits", {{IMAGE_HDU, 16, {}}, {IMAGE_HDU, 16, {100, 10}}}},
        {"fpack-h-uint32.fits", {{IMAGE_HDU, 16, {}}, {IMAGE_HDU, 32, {100, 10}}}},
        {"fpack-w-uint32.fits", {{IMAGE_HDU, 16, {}}, {IMAGE_HDU, 32, {100, 10}}}},
        {"many-columns.fits", {emptyPrimary, table, {IMAGE_HDU, 16, {64, 48}}}},
        {"solar-tables.fits", {{IMAGE_HDU, -32, {64, 64}}, table, table, table}},
        {"nan-zscale.fits", {{IMAGE_HDU, 16, {}}, {IMAGE_HDU, -32, {64, 48}}}},
    };

    std::set<std::string> covered;
    for (const auto& [fileName, hdus] : cases) {
        SCOPED_TRACE(fileName);
        covered.insert(fileName);
        int status = 0;
        Fits file = openFits(path(fileName), status);
        ASSERT_EQ(status, 0);
        int count = 0;
        fits_get_num_hdus(file.get(), &count, &status);
        // Has to stop the test on a mismatch, because the loop below indexes hdus with the count
        // taken from the file.
        ASSERT_EQ(count, static_cast<int>(hdus.size()));
        for (int h = 0; h < count; ++h) {
            SCOPED_TRACE("HDU " + std::to_string(h + 1));
            int type = -1;
            fits_movabs_hdu(file.get(), h + 1, &type, &status);
            ASSERT_EQ(status, 0);
            EXPECT_EQ(type, hdus[h].type);
            if (type != IMAGE_HDU)
                continue;
            int bitpix = 0, naxis = 0;
            long axes[9] = {};
            fits_get_img_param(file.get(), 9, &bitpix, &naxis, axes, &status);
            EXPECT_EQ(bitpix, hdus[h].bitpix);
            EXPECT_EQ(std::vector<long>(axes, axes + naxis), hdus[h].axes);
        }
    }
    // Holds in both directions: a good kind without a row above fails, and so does a row whose
    // file is not listed as a good kind.
    EXPECT_EQ(covered, kindNames(false));

    for (const char* fileName : {"tile-compressed.fits", "fpack-h-uint16.fits", "fpack-w-uint32.fits", "nan-zscale.fits"}) {
        Fits compressed = openAt(fileName, 2);
        int status = 0;
        // The HDU type cannot show this, since a compressed image and a plain one both report
        // IMAGE_HDU above.
        EXPECT_TRUE(fits_is_compressed_image(compressed.get(), &status)) << fileName;
    }

    // The wide tables and their cards, as CFITSIO counts them.
    const std::pair<const char*, std::vector<std::pair<int, int>>> tables[] = {
        {"many-columns.fits", {{2, 999}}},
        {"solar-tables.fits", {{2, 176}, {3, 7}, {4, 96}}},
    };
    for (const auto& [fileName, columns] : tables) {
        // Each pair is an HDU number and the number of columns its table should have.
        for (const auto& [hdu, count] : columns) {
            SCOPED_TRACE(std::string(fileName) + " HDU " + std::to_string(hdu));
            Fits file = openAt(fileName, hdu);
            int status = 0;
            int found = 0;
            fits_get_num_cols(file.get(), &found, &status);
            EXPECT_EQ(found, count);
        }
    }
    Fits many = openAt("many-columns.fits", 2);
    int status = 0;
    int cards = 0;
    // Counts the header's cards without the END card, so manyCards has to be reckoned the same
    // way.
    fits_get_hdrspace(many.get(), &cards, nullptr, &status);
    EXPECT_EQ(cards, samples::manyCards);
}

// The pixels of one HDU given as a formula, so the expected image needs no stored copy. An entry
// without a blank value counts only non-finite pixels as undefined.
struct Content {
    std::string fileName;
    int hdu;
    // Expected physical value from the pixel's in-plane index i, its position and its plane.
    std::function<double(long i, long x, long y, long plane)> value;
    // The physical value of the integer image's BLANK: pixels holding it are undefined.
    std::optional<double> blank = std::nullopt;
};

// Positions are x, y pairs counted from 0, unlike FITS pixel coordinates, which start at 1.
bool isAt(long x, long y, std::initializer_list<std::pair<long, long>> positions)
{
    return std::any_of(positions.begin(), positions.end(), [&](auto p) { return p.first == x && p.second == y; });
}

TEST_F(SampleFilesTest, PixelsFollowTheirClosedForm)
{
    const auto ramp = [](long i, long, long, long) { return double(i); };
    // Planes count from 1, so in-plane pixel 5 of plane 2 is 2005. The largest plane using this
    // has 32 x 24 = 768 pixels, fewer than the step of 1000, so a value belongs to one plane only
    // and a mixed-up plane shows. With a fourth axis the planes run on through it: 3 x 2 gives
    // planes 1 to 6.
    const auto planes = [](long i, long, long, long p) { return 1000.0 * p + i; };
    // Several formulas reach to the ends of their type. The int32 image goes from -2147483648 at i
    // = 0 to 16843009 * 255 - 2147483648 = 2147483647 at i = 255, and the compressed uint16 images
    // end at 65 * 999 = 64935, which lies beyond the signed 16-bit range.
    const std::vector<Content> cases = {
        {"float-nan.fits", 1, [](long i, long x, long y, long) {
             // The whole column x = 10 is NaN, and three single pixels besides, two of them the
             // first and the last of the image.
             return x == 10 || isAt(x, y, {{0, 0}, {31, 20}, {63, 47}}) ? nan : double(i);
         }},
        {"float-inf.fits", 1, [](long i, long x, long y, long) {
             if (isAt(x, y, {{5, 5}})) return nan;
             if (isAt(x, y, {{20, 10}, {21, 10}})) return infinity;
             return isAt(x, y, {{40, 30}}) ? -infinity : double(i);
         }},
        {"int16-blank.fits", 1, [](long i, long x, long y, long) {
             // The last row and two neighbouring pixels hold the blank value. The other pixels run
             // from -1536 to 1535, so none of them can be mistaken for it.
             return y == 47 || isAt(x, y, {{7, 3}, {8, 3}}) ? -32768.0 : i - 1536.0;
         }, -32768.0},
        {"scaled.fits", 1, [](long i, long, long, long) { return 0.5 * (i - 1536.0) + 100.0; }},
        {"uint16.fits", 1, [](long i, long, long, long) { return 16.0 * i; }},
        {"unscaled.fits", 1, [](long i, long, long, long) { return i - 1536.0; }},
        // CFITSIO reads a BSCALE card without a value as 0.
        {"bscale-novalue.fits", 1, [](long, long, long, long) { return 1000.0; }},
        {"uint8.fits", 1, ramp},
        {"int32.fits", 1, [](long i, long, long, long) { return 16843009.0 * i - 2147483648.0; }},
        {"float64.fits", 1, [](long i, long, long, long) { return (i - 128) / 8.0; }},
        {"cube.fits", 1, planes},
        {"naxis4-single.fits", 1, planes},
        {"naxis4-double.fits", 1, planes},
        {"multi-extension.fits", 2, ramp},
        {"multi-extension.fits", 4, [](long i, long, long, long) { return i / 2.0; }},
        {"unsupported-axes.fits", 1, ramp},
        {"all-nan.fits", 1, [](long, long, long, long) { return nan; }},
        {"constant.fits", 1, [](long, long, long, long) { return 1234.0; }},
        {"mosaic_nan_border.fits", 1, [](long, long x, long y, long) { return x < 20 ? nan : 980.0 + x + y; }},
        {"tile-compressed.fits", 2, [](long i, long, long, long) { return i - 6144.0; }},
        {"gzipped.fits.gz", 1, ramp},
        {"wide.fits", 1, [](long i, long, long, long) { return double(i % 256); }},
        {"constant_plane.fits", 1, [](long, long, long, long) { return 700.5; }},
        {"all_nan_plane.fits", 1, [](long i, long, long, long p) { return p == 1 ? i + 100.0 : nan; }},
        {"fpack-h-uint16.fits", 2, [](long i, long, long, long) { return 65.0 * i; }},
        {"fpack-w-uint16.fits", 2, [](long i, long, long, long) { return 65.0 * i; }},
        {"fpack-h-uint32.fits", 2, [](long i, long, long, long) { return 4299262.0 * i; }},
        {"fpack-w-uint32.fits", 2, [](long i, long, long, long) { return 4299262.0 * i; }},
        {"many-columns.fits", 3, ramp},
        {"solar-tables.fits", 1, [](long, long x, long y, long) {
             // The image is stored as 32-bit floats, so the expected value is rounded to float
             // before the exact comparison. The peak of 1000 lies at x 40, y 24; four columns to
             // its right the quotient is 16 / 16 = 1 and the value is 500.
             return double(static_cast<float>(1000.0 / (1.0 + ((x - 40) * (x - 40) + (y - 24) * (y - 24)) / 16.0)));
         }},
    };

    for (const Content& c : cases) {
        SCOPED_TRACE(c.fileName + " HDU " + std::to_string(c.hdu));
        Fits file = openAt(c.fileName, c.hdu);
        const Image image = readImage(file.get());
        // The lines below need this: they index axes[0] and divide by the plane's size, which is
        // zero for an image without pixels.
        ASSERT_FALSE(image.values.empty());
        const long width = image.axes[0];
        // A one-dimensional image counts as a single row, as in the 100-pixel HDU of
        // unsupported-axes.fits.
        const long height = image.axes.size() > 1 ? image.axes[1] : 1;
        int mismatches = 0;
        // Gives up on an image after five mismatches, so that a wrong formula does not log every
        // pixel.
        for (size_t k = 0; k < image.values.size() && mismatches < 5; ++k) {
            // Splits the flat index into an in-plane index and a plane. In cube.fits, k = 773 with
            // planes of 768 pixels gives i = 5 and plane 2, hence x = 5, y = 0 and an expected
            // value of 2005.
            const long i = static_cast<long>(k % static_cast<size_t>(width * height));
            const long plane = static_cast<long>(k / static_cast<size_t>(width * height)) + 1;
            const double expected = c.value(i, i % width, i / width, plane);
            const double actual = image.values[k];
            // Without a blank value the comparison with the empty optional is false, so only NaN
            // and the infinities count as undefined.
            const bool undefined = !std::isfinite(expected) || expected == c.blank;
            // NaN is unequal to itself and needs its own test. Everything else, infinities
            // included, must match exactly, with no tolerance.
            const bool same = std::isnan(expected) ? std::isnan(actual) : actual == expected;
            // The value and CFITSIO's flag must both be right: a correct number with a wrong flag
            // is a mismatch too.
            if (!same || (image.undefined[k] != 0) != undefined) {
                ++mismatches;
                ADD_FAILURE() << "pixel " << k << ": " << actual << (image.undefined[k] ? " (undefined)" : "")
                              << ", expected " << expected << (undefined ? " (undefined)" : "");
            }
        }
    }
}

TEST_F(SampleFilesTest, SkySamplesAreUndefinedWherePromised)
{
    struct Sky {
        std::string fileName;
        double level;
        double noise;
        std::function<bool(long i, long x)> undefined;
    };
    // The noise of this image follows no formula here, so its pixels are held to a range around
    // the sky level, while the places of the undefined ones are checked exactly.
    const Sky cases[] = {
        {"blank_int16.fits", 1049.0, 28.0, [](long i, long) { return i >= 100 && (i - 100) % 613 == 0; }},
    };
    for (const Sky& c : cases) {
        SCOPED_TRACE(c.fileName);
        Fits file = openAt(c.fileName, 1);
        const Image image = readImage(file.get());
        long undefined = 0;
        for (size_t k = 0; k < image.values.size(); ++k) {
            const long i = static_cast<long>(k);
            ASSERT_EQ(image.undefined[k] != 0, c.undefined(i, i % image.axes[0])) << "pixel " << k;
            undefined += image.undefined[k] != 0;
            if (image.undefined[k] == 0) {
                // Six times the noise on either side: for blank_int16.fits that is 1049 ± 168, so
                // a defined pixel lies between 881 and 1217.
                ASSERT_LT(std::fabs(image.values[k] - c.level), 6 * c.noise) << "pixel " << k;
            }
        }
        // In an image of 64 x 48 = 3072 pixels the rule picks indexes 100, 713, 1326, 1939 and
        // 2552; the next, 3165, is past the end. That makes five.
        EXPECT_EQ(undefined, c.fileName == "blank_int16.fits" ? 5 : 40 * 60);
    }
}

TEST_F(SampleFilesTest, TheRowWhoseZscaleIsNaNReadsAsNaNThatCfitsioDoesNotFlag)
{
    // The second round adds one truly undefined pixel, to show that CFITSIO's flags do work in
    // this file while the NaN row goes unflagged.
    for (bool withUndefinedPixel : {false, true}) {
        SCOPED_TRACE(withUndefinedPixel);
        samples::writeNanZscale(path("zscale.fits"), withUndefinedPixel);
        Fits file = openAt("zscale.fits", 2);
        const Image image = readImage(file.get());
        ASSERT_EQ(image.axes, (std::vector<long>{64, 48}));
        for (size_t k = 0; k < image.values.size(); ++k) {
            const long x = static_cast<long>(k) % 64, y = static_cast<long>(k) / 64;
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            const bool undefinedPixel = withUndefinedPixel && x == 5 && y == 5;
            // Applies to the NaN row as well, whose pixels must come back with their flag clear.
            // Code that trusts the flags alone would take those pixels for defined.
            ASSERT_EQ(image.undefined[k] != 0, undefinedPixel);
            // Read without the null test, the undefined pixel has a value.
            if (y == samples::nanZscaleRow) {
                ASSERT_TRUE(std::isnan(image.values[k]));
            } else if (!undefinedPixel) {
                // The other rows must stay within 60 of 1000, so the NaN scale of one tile has not
                // spread to its neighbours.
                ASSERT_LT(std::fabs(image.values[k] - 1000.0), 60.0);
            }
        }
    }
}

TEST_F(SampleFilesTest, ScalingKeywordsAreAsPromised)
{
    // Tells a card that is missing from one that is present without a value and from one that
    // spells out the default. unscaled.fits writes BSCALE 1 and BZERO 0 explicitly, whereas
    // uint16.fits has no BSCALE at all.
    struct Keyword {
        std::string fileName;
        const char* name;
        int status;      // 0, KEY_NO_EXIST or VALUE_UNDEFINED
        double value;
    };
    const std::vector<Keyword> cases = {
        {"scaled.fits", "BSCALE", 0, 0.5},
        {"scaled.fits", "BZERO", 0, 100.0},
        {"uint16.fits", "BSCALE", KEY_NO_EXIST, 0.0},
        {"uint16.fits", "BZERO", 0, 32768.0},
        {"unscaled.fits", "BSCALE", 0, 1.0},
        {"unscaled.fits", "BZERO", 0, 0.0},
        {"bscale-novalue.fits", "BSCALE", VALUE_UNDEFINED, 0.0},
        {"bscale-novalue.fits", "BZERO", 0, 1000.0},
        {"int16-blank.fits", "BLANK", 0, -32768.0},
        {"blank_int16.fits", "BLANK", 0, -32768.0},
        {"int16-blank.fits", "BZERO", KEY_NO_EXIST, 0.0},
        {"starfield.fits", "BZERO", 0, 32768.0},
        {"starfield.fits", "BSCALE", KEY_NO_EXIST, 0.0},
    };
    for (const Keyword& k : cases) {
        SCOPED_TRACE(k.fileName + " " + k.name);
        Fits file = openAt(k.fileName, 1);
        double value = 0.0;
        // Starts at 0 for each keyword, because CFITSIO does nothing when it is passed an earlier
        // error, and some of these reads are meant to fail.
        int status = 0;
        fits_read_key(file.get(), TDOUBLE, k.name, &value, nullptr, &status);
        EXPECT_EQ(status, k.status);
        // After a failed read the variable holds nothing from the file, so it is compared only
        // when a value was promised.
        if (k.status == 0) {
            EXPECT_EQ(value, k.value);
        }
    }
}

// Strict maxima of their 5 x 5 neighbourhood that stand well above the sky:
// stars, not noise, which stays within about 30 counts of the sky.
int countStars(const Image& image, double sky)
{
    const long width = image.axes[0];
    const long height = image.axes[1];
    const auto at = [&](long x, long y) { return image.values[static_cast<size_t>(y * width + x)]; };
    int stars = 0;
    // Leaves out a margin of two pixels, so that the 5 x 5 neighbourhood stays inside the image.
    for (long y = 2; y < height - 2; ++y)
        for (long x = 2; x < width - 2; ++x) {
            const double centre = at(x, y);
            // Written as a negation so that a NaN centre is skipped too: every comparison with NaN
            // is false.
            if (!(centre > sky + 250.0))
                continue;
            bool highest = true;
            for (long dy = -2; dy <= 2 && highest; ++dy)
                for (long dx = -2; dx <= 2 && highest; ++dx)
                {
                    // Of a flat saturated core, only its first pixel counts.
                    const double other = at(x + dx, y + dy);
                    // Later means further on in the row-by-row scan: a lower line of the loop, or
                    // the same line and further right.
                    const bool later = dy > 0 || (dy == 0 && dx > 0);
                    // Equal neighbours are settled by scan order. With the same value at x 10 and
                    // 11 of one row, pixel 10 sees an equal that comes later and may count, while
                    // pixel 11 sees an equal that comes earlier and drops out. The offset 0, 0 is
                    // the centre itself and must not rule itself out. A NaN neighbour compares
                    // false and rules out nothing.
                    if (other > centre || (other == centre && !later && (dx != 0 || dy != 0)))
                        highest = false;
                }
            stars += highest;
        }
    return stars;
}

TEST_F(SampleFilesTest, StarFieldsLookLikeExposures)
{
    struct Frame {
        samples::StarFieldFormat format;
        int bitpix;
        double saturation;
        bool deadColumn;
    };
    // The expected saturation is the highest value in each frame: the top of the unsigned or
    // signed 16-bit range, and 65535 for the float frame as well. Only the float frame has a dead
    // column.
    const std::vector<Frame> frames = {
        {samples::StarFieldFormat::Unsigned16, 16, 65535.0, false},
        {samples::StarFieldFormat::Signed16, 16, 32767.0, false},
        {samples::StarFieldFormat::Float32, -32, 65535.0, true},
    };
    const std::vector<std::string> cards = {"OBJECT", "TELESCOP", "INSTRUME", "FILTER", "EXPTIME", "DATE-OBS", "BUNIT", "SATURATE"};
    for (const Frame& frame : frames) {
        SCOPED_TRACE("format " + std::to_string(static_cast<int>(frame.format)));
        const std::string file = path("frame.fits");
        samples::writeStarField(file, 512, 384, frame.format);
        Fits fits = openAt("frame.fits", 1);
        const Image image = readImage(fits.get());
        EXPECT_EQ(image.bitpix, frame.bitpix);
        for (const std::string& card : cards) {
            char value[FLEN_VALUE];
            int status = 0;
            // Only the card's presence is checked; its text is read and ignored.
            fits_read_keyword(fits.get(), card.c_str(), value, nullptr, &status);
            EXPECT_EQ(status, 0) << card;
        }

        std::vector<double> defined;
        long undefined = 0;
        for (size_t k = 0; k < image.values.size(); ++k) {
            // Undefined pixels have to be set aside before sorting: a NaN among the values would
            // break the ordering that std::sort relies on.
            if (image.undefined[k] != 0)
                ++undefined;
            else
                defined.push_back(image.values[k]);
        }
        std::sort(defined.begin(), defined.end());
        // The median serves as the sky level because the stars cover too little of the frame to
        // shift it much.
        const double sky = defined[defined.size() / 2];
        EXPECT_GT(sky, 1000.0);
        EXPECT_LT(sky, 1400.0);
        // The values are sorted, so the last is the maximum. Equality means that the brightest
        // stars reach saturation and nothing goes past it.
        EXPECT_EQ(defined.back(), frame.saturation);
        const auto saturated = std::count(defined.begin(), defined.end(), frame.saturation);
        EXPECT_GE(saturated, 30);
        EXPECT_GE(defined.front(), 0.0);

        // Dark to bright across the frame: compare the mean of the leftmost and rightmost column strips.
        double left = 0.0, right = 0.0;
        for (long y = 0; y < 384; ++y)
            for (long x = 0; x < 8; ++x) {
                // Capping at 2000 keeps a bright star in one strip from hiding the gradient. The
                // strips are columns 20 to 27 and 493 to 500, equally large, so their sums can be
                // compared directly. A NaN would pass through std::min and spoil the sum, so both
                // strips must stay clear of undefined pixels; the dead column, at 117, does.
                left += std::min(image.values[static_cast<size_t>(y * 512 + x + 20)], 2000.0);
                right += std::min(image.values[static_cast<size_t>(y * 512 + 500 - x)], 2000.0);
            }
        EXPECT_LT(left, right);

        const int stars = countStars(image, sky);
        EXPECT_GT(stars, 100);
        EXPECT_LT(stars, 500);

        if (frame.deadColumn) {
            // Integer arithmetic: 11776 / 100 gives column 117. It has to agree with the column
            // the writer leaves undefined.
            const long column = 512 * 23 / 100;
            for (long y = 0; y < 384; ++y)
                EXPECT_TRUE(image.undefined[static_cast<size_t>(y * 512 + column)]) << "row " << y;
            // The dead column accounts for 384 undefined pixels. Asking for more than 384 + 256 =
            // 640 shows that there are further ones elsewhere in the frame.
            EXPECT_GT(undefined, 384 + 384 * 2 / 3);
        } else {
            EXPECT_EQ(undefined, 0);
        }
    }
}

// The value field of the first card in the file with this keyword, without trailing blanks.
std::string cardValue(const std::vector<unsigned char>& bytes, const std::string& keyword)
{
    std::string padded = keyword;
    // A keyword fills eight columns, padded with blanks. With the padding, looking for ZTILE1
    // cannot stop at a longer name such as ZTILE10.
    padded.resize(8, ' ');
    // Steps through the whole file, data included, and does not stop at END. Header and data
    // blocks are 2880 bytes, or 36 cards, so the steps stay aligned with the cards of later HDUs
    // too.
    for (size_t card = 0; card + 80 <= bytes.size(); card += 80) {
        const std::string text(bytes.begin() + static_cast<long>(card), bytes.begin() + static_cast<long>(card + 80));
        if (text.compare(0, 8, padded) == 0) {
            // Skips the keyword and the "= " behind it. Leading blanks, quotes and any comment
            // stay in the result.
            std::string value = text.substr(10);
            // For a field of blanks only, find_last_not_of returns npos, and npos + 1 wraps to 0,
            // so the whole string is erased.
            value.erase(value.find_last_not_of(' ') + 1);
            return value;
        }
    }
    // An empty result can mean a missing card as well as a blank field.
    return {};
}

// A tile-compressed HDU 2's table as CFITSIO reads it without decompressing.
struct Tiles {
    // Owns the open file, so a Tiles can be moved but not copied, and the file closes with it.
    Fits file;
    long long rows = 0;

    // Reads the descriptor of a row's variable-length array in column 1: its number of elements
    // and its offset in the table's heap. The data itself is not touched, so a false length can be
    // inspected without harm.
    void descriptor(long long row, LONGLONG& length, LONGLONG& offset)
    {
        int status = 0;
        fits_read_descriptll(file.get(), 1, row, &length, &offset, &status);
        EXPECT_EQ(status, 0);
    }
    // Element must be the C type that belongs to the datatype code, as unsigned char does to TBYTE
    // and short to TSHORT: CFITSIO fills the buffer by the code alone. The buffer is sized from
    // the descriptor, so this is not for a row whose length is false.
    template <typename Element>
    std::vector<Element> elements(int datatype, long long row)
    {
        LONGLONG length = 0, offset = 0;
        descriptor(row, length, offset);
        std::vector<Element> values(static_cast<size_t>(length));
        int status = 0;
        fits_read_col(file.get(), datatype, 1, row, 1, length, nullptr, values.data(), nullptr, &status);
        EXPECT_EQ(status, 0);
        return values;
    }
    long long key(const char* name)
    {
        int status = 0;
        long long value = 0;
        fits_read_key(file.get(), TLONGLONG, name, &value, nullptr, &status);
        EXPECT_EQ(status, 0) << name;
        return value;
    }
};

TEST_F(SampleFilesTest, HostileKindsCarryTheirDamage)
{
    // SetUp leaves these out, so they have to be written before the first one is opened.
    for (const samples::SampleKind& kind : samples::hostileSampleKinds())
        ASSERT_NO_THROW(kind.write(path(kind.fileName))) << kind.fileName;
    // Opens the compressed image in HDU 2 and takes the number of table rows from NAXIS2, one row
    // for each tile.
    const auto tiles = [&](const char* name) {
        Tiles table{openAt(name, 2)};
        table.rows = table.key("NAXIS2");
        return table;
    };

    // These headers hold text where a number belongs, so the cards are compared as raw bytes and
    // not through CFITSIO's own parsing.
    EXPECT_EQ(cardValue(fileBytes(path("text-axis.fits")), "ZNAXIS1"), std::string(40, 'A'));
    EXPECT_EQ(cardValue(fileBytes(path("text-naxis.fits")), "NAXIS1"), std::string(40, 'A'));
    // A fixed-format integer ends in column 30 of its card. The field starts in column 11, which
    // leaves 19 blanks before a single digit.
    EXPECT_EQ(cardValue(fileBytes(path("zero-tile.fits")), "ZTILE1"), std::string(19, ' ') + "0");

    const std::vector<unsigned char> rice = tiles("damaged-rice.fits").elements<unsigned char>(TBYTE, 1);
    // More than three bytes are needed for the checks below to mean something: all_of is true for
    // an empty range.
    ASSERT_GT(rice.size(), 3u);
    EXPECT_EQ(rice[2], 0x10);
    EXPECT_TRUE(std::all_of(rice.begin() + 3, rice.end(), [](unsigned char b) { return b == 0; }));

    // This stream is read as 16-bit words, not as bytes, so index 2 is the third word.
    const std::vector<short> plio = tiles("damaged-plio.fits").elements<short>(TSHORT, 1);
    ASSERT_GT(plio.size(), 3u);
    EXPECT_EQ(plio[2], 32767);
    EXPECT_TRUE(std::all_of(plio.begin() + 3, plio.end(), [](short w) { return w == 0x1000; }));

    Tiles hcompress = tiles("damaged-hcompress.fits");
    const std::vector<unsigned char> stream = hcompress.elements<unsigned char>(TBYTE, 1);
    // word(6) reads up to index 9, so ten bytes are the least that can be checked.
    ASSERT_GE(stream.size(), 10u);
    // Joins four bytes into a number, most significant first. The first is widened before its
    // shift, so a value with the top bit set stays positive.
    const auto word = [&](size_t at) {
        return static_cast<long long>(stream[at]) << 24 | stream[at + 1] << 16 | stream[at + 2] << 8 | stream[at + 3];
    };
    EXPECT_EQ(stream[0], 0xdd);
    EXPECT_EQ(stream[1], 0x99);
    // The two sizes in the stream's own header multiply to 64 times the pixels of a tile, so a
    // decoder that believes them writes far beyond a buffer made for the tile.
    EXPECT_EQ(word(2) * word(6), 64 * hcompress.key("ZTILE1") * hcompress.key("ZTILE2"));

    LONGLONG length = 0, offset = 0;
    // The temporary Tiles closes its file at the end of this statement; only the two numbers are
    // kept.
    tiles("huge-descriptor.fits").descriptor(1, length, offset);
    EXPECT_EQ(length, 0x7fffffff);

    Tiles shared = tiles("shared-tiles.fits");
    LONGLONG firstLength = 0, firstOffset = 0;
    shared.descriptor(1, firstLength, firstOffset);
    // Every row is held against row 1: the same length and offset mean that all tiles name one
    // stretch of the heap.
    for (long long row = 2; row <= shared.rows; ++row) {
        shared.descriptor(row, length, offset);
        EXPECT_EQ(length, firstLength);
        EXPECT_EQ(offset, firstOffset);
    }

    std::vector<unsigned char> claim = fileBytes(path("gzip-claim.fits.gz"));
    const std::vector<unsigned char> gzipped = fileBytes(path("gzipped.fits.gz"));
    ASSERT_EQ(claim.size(), gzipped.size());
    // The last four bytes of a gzip file give the uncompressed size, least significant byte first.
    // All 0xff claims 4294967295 bytes.
    EXPECT_TRUE(std::all_of(claim.end() - 4, claim.end(), [](unsigned char b) { return b == 0xff; }));
    // Apart from those four bytes the file equals gzipped.fits.gz, so the false size is its only
    // damage. The size check above keeps the two ranges equally long.
    EXPECT_TRUE(std::equal(gzipped.begin(), gzipped.end() - 4, claim.begin()));
}

TEST_F(SampleFilesTest, WritingAgainGivesTheSameBytes)
{
    const std::string again = uniqueDirectory("fits-samples-again");
    fs::create_directories(again);
    // SetUp has written the other kinds already; with these, both lists have a first copy to
    // compare against.
    for (const samples::SampleKind& kind : samples::hostileSampleKinds())
        kind.write(path(kind.fileName));
    for (const auto* kinds : {&samples::sampleKinds(), &samples::hostileSampleKinds()}) {
        for (const samples::SampleKind& kind : *kinds) {
            const fs::path copy = fs::path(again) / kind.fileName;
            kind.write(copy.string());
            // Compared inside EXPECT_TRUE, so that a difference prints the file's name and not the
            // contents of two whole files.
            EXPECT_TRUE(fileBytes(path(kind.fileName)) == fileBytes(copy)) << kind.fileName;
        }
    }
    // TearDown removes only the fixture's own directory, so the second one has to go here.
    fs::remove_all(again);
}

TEST_F(SampleFilesTest, DamagedKindsFailWhereTheyShould)
{
    // Says where a damaged file must first fail: on opening, or only when the given pixels are
    // read. In the second case the open and the move to the HDU must still succeed.
    struct Damage {
        std::string fileName;
        int hdu;                 // 0: CFITSIO cannot open the file at all
        LONGLONG firstPixel;     // the pixels whose read must fail
        LONGLONG pixels;
    };
    // The row for lying-header.fits begins at pixel 30000 * 29999 + 1 = 899970001, counted from 1,
    // and reads 30000 pixels up to the claimed end. The buffer then holds one row and not 900
    // million values.
    const std::vector<Damage> cases = {
        {"truncated-data.fits", 1, 1, 64 * 48},
        {"truncated-header.fits", 0, 0, 0},
        {"garbage.fits", 0, 0, 0},
        {"empty.fits", 0, 0, 0},
        {"text.fits", 0, 0, 0},
        // Only the last row: the header claims 1.8 GB.
        {"lying-header.fits", 1, 30000LL * 29999 + 1, 30000},
        {"damaged-compressed.fits", 2, 1, 128 * 96},
    };
    std::set<std::string> covered;
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.fileName);
        covered.insert(d.fileName);
        int status = 0;
        Fits file = openFits(path(d.fileName), status);
        if (d.hdu == 0) {
            // Any error will do: which status CFITSIO picks for an unreadable file is not pinned
            // down.
            EXPECT_NE(status, 0);
            continue;
        }
        ASSERT_EQ(status, 0);
        int type = 0;
        fits_movabs_hdu(file.get(), d.hdu, &type, &status);
        ASSERT_EQ(status, 0);
        std::vector<double> values(static_cast<size_t>(d.pixels));
        int anyNull = 0;
        fits_read_img(file.get(), TDOUBLE, d.firstPixel, d.pixels, nullptr, values.data(), &anyNull, &status);
        EXPECT_NE(status, 0);
    }
    EXPECT_EQ(covered, kindNames(true));

    // The header itself must read without complaint and give the full false size; the damage shows
    // only when the data is fetched.
    Fits lying = openAt("lying-header.fits", 1);
    int status = 0, bitpix = 0, naxis = 0;
    long axes[2] = {};
    fits_get_img_param(lying.get(), 2, &bitpix, &naxis, axes, &status);
    EXPECT_EQ(axes[0], 30000);
    EXPECT_EQ(axes[1], 30000);
}

TEST(WriteImageTest, RefusesValuesThatDoNotFit)
{
    const std::string file = uniqueDirectory("misfit") + ".fits";
    samples::ImageOptions blank;
    blank.blank = 0;
    samples::ImageOptions compressedScaled;
    compressedScaled.bzero = 32768.0;
    compressedScaled.compression = samples::Compression::Rice;
    // In order: three values for four pixels, 256 and -1 outside an unsigned byte, a fraction and
    // a NaN for integer images, a BLANK on a float image, scaling together with compression, and a
    // BITPIX that FITS does not have.
    const std::vector<samples::ImageHdu> misfits = {
        {16, {2, 2}, {1, 2, 3}},
        {8, {2}, {0, 256}},
        {8, {2}, {-1, 0}},
        {16, {2}, {1.5, 0}},
        {32, {1}, {nan}},
        {-32, {1}, {0}, blank},
        {16, {1}, {0}, compressedScaled},
        {12, {1}, {0}},
    };
    for (const samples::ImageHdu& hdu : misfits)
        EXPECT_THROW(samples::writeImages(file, {hdu}), std::invalid_argument) << "BITPIX " << hdu.bitpix;
    // The refusals must come before anything is created, so that a rejected image leaves no
    // partial file behind.
    EXPECT_FALSE(fs::exists(file));

    try {
        samples::writeImage("/nonexistent-directory/x.fits", 8, {1}, {0});
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        // A failure inside CFITSIO must arrive as a runtime_error that names the status. An
        // invalid_argument is a logic_error, so it would escape this handler and fail the test.
        EXPECT_NE(std::string(error.what()).find("CFITSIO status"), std::string::npos) << error.what();
    }
}

}  // namespace
