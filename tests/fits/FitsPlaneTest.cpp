// Loading a plane into a host buffer, reading it back as doubles, and the
// range that gives the default levels.
#include <gtest/gtest.h>

#include <filesystem>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "FitsFixture.h"
#include "FitsImage.h"
#include "SampleFiles.h"

namespace {

// Marks an undefined pixel in the tables below, both as a sample to write and as an expected
// missing range.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Opens small files and reads planes back for the tests below. `image` is declared last so that it
// is destroyed before the host it uses and before the directory of its file.
class PlaneTest : public ::testing::Test {
protected:
    // Writes a one-image file: the samples, then any header cards (so the
    // samples are stored as given), and opens it.
    void openImage(int bitpix, const std::vector<long>& axes, const std::vector<double>& values,
                   const std::vector<std::string>& cards = {})
    {
        // The name is the same on each call, so a test that opens a second image this way replaces
        // the first file.
        const std::string path = dir.file("plane.fits");
        {
            FitsWriter writer(path);
            writer.image(bitpix, axes).pixels(values);
            for (const std::string& card : cards)
                writer.card(card);
        }
        // A failed assertion in a helper ends the helper, not the test that called it.
        ASSERT_TRUE(image.open(path.c_str(), &host));
    }

    // Reads the loaded plane through convertRow, which takes the index of the row's first sample
    // in the plane and a count. In a 3 x 2 plane the rows start at samples 0 and 3. Requires a
    // loaded plane.
    std::vector<double> plane()
    {
        int32_t width = 0;
        int32_t height = 0;
        image.dimensions(width, height);
        std::vector<double> values(static_cast<size_t>(width) * height);
        for (int32_t row = 0; row < height; ++row)
            image.convertRow(values.data() + row * width, static_cast<int64_t>(row) * width, width);
        return values;
    }

    TempDir dir;
    FakeHost host;
    FitsImage image;
};

// Values compared as doubles, NaN equal to NaN.
void expectSameValues(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // NaN never equals itself, so a plain EXPECT_EQ would fail on two undefined pixels.
        if (std::isnan(expected[i]))
            EXPECT_TRUE(std::isnan(actual[i])) << "at " << i;
        else
            EXPECT_EQ(actual[i], expected[i]) << "at " << i;
    }
}

// One stored type and what the module should make of it. `expected` differs from `written` only
// where header cards scale the samples.
struct SampleCase {
    const char* name;
    int bitpix;
    std::vector<std::string> cards;
    std::vector<double> written;  // a 2 x 2 plane, as stored
    std::vector<double> expected;
    double lowest, highest;  // of the sample type read
    int32_t outputDepth;
};

void PrintTo(const SampleCase& c, std::ostream* out)
{
    *out << c.name;
}

// The values include the integer types' limits, to catch a wrong sign or width. The float samples
// are exactly representable in 32 bits, so exact comparison holds. With BZERO 32768, a stored
// -32768 reads as 0 and 32767 as 65535; the type range is then that of double, not of the stored
// shorts.
const SampleCase sampleCases[] = {
    {"Bytes", 8, {}, {0, 200, 255, 7}, {0, 200, 255, 7}, 0, 255, 8},
    {"Shorts", 16, {}, {-32768, 32767, 0, -5}, {-32768, 32767, 0, -5}, -32768, 32767, 16},
    {"Ints", 32, {}, {-2147483648.0, 2147483647.0, 0, 12345}, {-2147483648.0, 2147483647.0, 0, 12345},
     -2147483648.0, 2147483647.0, 16},
    {"Floats", -32, {}, {-1.5, 0.25, 1e10, 65504}, {-1.5, 0.25, 1e10, 65504}, -3.4028234663852886e38,
     3.4028234663852886e38, 16},
    {"Doubles", -64, {}, {0.1, -1e300, 1e300, 2.5}, {0.1, -1e300, 1e300, 2.5}, -DBL_MAX, DBL_MAX, 16},
    {"ScaledShortsReadAsPhysicalDoubles", 16, {"BZERO   = 32768"}, {-32768, 0, 32767, 1}, {0, 32768, 65535, 32769},
     -DBL_MAX, DBL_MAX, 16},
};

class SampleTypeTest : public PlaneTest, public ::testing::WithParamInterface<SampleCase> {};

// Checks everything a load sets: the samples, the data range, the levels taken from it, the type's
// range and the output depth.
TEST_P(SampleTypeTest, PlaneReadsBackAndSetsRangeLevelsAndDepth)
{
    const SampleCase& c = GetParam();
    openImage(c.bitpix, {2, 2}, c.written, c.cards);

    ASSERT_EQ(image.loadPlane(0, 1), 0);

    expectSameValues(plane(), c.expected);
    // No case in this table holds a NaN, so the ordering that min_element and max_element need is
    // sound.
    const double minimum = *std::min_element(c.expected.begin(), c.expected.end());
    const double maximum = *std::max_element(c.expected.begin(), c.expected.end());
    double low = 0.0;
    double high = 0.0;
    image.dataRange(low, high);
    EXPECT_EQ(low, minimum);
    EXPECT_EQ(high, maximum);
    EXPECT_EQ(image.blackLevel, minimum);
    EXPECT_EQ(image.whiteLevel, maximum);
    // Overwrites `low` and `high` with the limits of the type read, which do not depend on the
    // samples.
    image.typeRange(low, high);
    EXPECT_EQ(low, c.lowest);
    EXPECT_EQ(high, c.highest);
    EXPECT_EQ(image.outputDepth, c.outputDepth);
    EXPECT_EQ(image.outputPlaneCount(), 1);
    // One caption means the plane was read once.
    EXPECT_EQ(host.captions, std::vector<std::string>{"Reading FITS file into memory..."});
}

INSTANTIATE_TEST_SUITE_P(Types, SampleTypeTest, ::testing::ValuesIn(sampleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A 2 x 2 plane with undefined samples, the range of the others and how many others there are.
struct NullCase {
    const char* name;
    int bitpix;
    std::vector<std::string> cards;
    std::vector<double> written;
    double minimum, maximum;  // NaN: no range
    int64_t definedCount;
};

void PrintTo(const NullCase& c, std::ostream* out)
{
    *out << c.name;
}

// In IntegerBlank the stored -999 equals BLANK and drops out, so 3, 10 and 4 give the range 3 to
// 10 and a count of 3. Were it counted, the minimum would be -999.
const NullCase nullCases[] = {
    {"FloatNaN", -32, {}, {1, nan, 5, -2}, -2, 5, 3},
    {"DoubleNaN", -64, {}, {nan, 3, nan, 4}, 3, 4, 2},
    {"IntegerBlank", 16, {"BLANK   = -999"}, {-999, 3, 10, 4}, 3, 10, 3},
    {"AllUndefined", -32, {}, {nan, nan, nan, nan}, nan, nan, 0},
};

class NullTest : public PlaneTest, public ::testing::WithParamInterface<NullCase> {};

// Covers both ways a sample can be undefined: NaN in floating-point data and the BLANK value in
// integers.
TEST_P(NullTest, UndefinedPixelsStayOutOfTheRange)
{
    const NullCase& c = GetParam();
    openImage(c.bitpix, {2, 2}, c.written, c.cards);

    ASSERT_EQ(image.loadPlane(0, 1), 0);

    double low = 0.0;
    double high = 0.0;
    image.dataRange(low, high);
    // The range gives the default levels, so a plane without it has none.
    for (double value : {low, image.blackLevel})
        EXPECT_TRUE(std::isnan(c.minimum) ? std::isnan(value) : value == c.minimum) << value;
    for (double value : {high, image.whiteLevel})
        EXPECT_TRUE(std::isnan(c.maximum) ? std::isnan(value) : value == c.maximum) << value;
    EXPECT_EQ(image.definedSampleCount(), c.definedCount);
    // The host preset accepts a transparency plane; one that does not gets one plane.
    EXPECT_EQ(image.outputPlaneCount(), 2);
    // The block is changed after the load, and the plane count follows without loading again.
    host.params.transparencyIndex = 0;
    EXPECT_EQ(image.outputPlaneCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Planes, NullTest, ::testing::ValuesIn(nullCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The module tests each floating-point sample the way CFITSIO's null test
// would: an all-ones exponent is undefined, an all-zeros one reads as +0.
TEST_F(PlaneTest, FloatingPointSpecialsReadAsCfitsiosNullTestHasThem)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    for (int bitpix : {-32, -64}) {
        SCOPED_TRACE(bitpix);
        // The value must be denormal in the stored type. 4.9e-324 is the smallest double, but as a
        // float it would round to zero and test nothing.
        const double denormal = bitpix == -32 ? std::numeric_limits<float>::denorm_min() : 4.9e-324;
        openImage(bitpix, {3, 2}, {7, inf, -inf, denormal, -0.0, -3});

        ASSERT_EQ(image.loadPlane(0, 1), 0);

        const std::vector<double> values = plane();
        EXPECT_EQ(values[0], 7);
        // Infinities have an all-ones exponent just as NaN does, so both come back as NaN.
        EXPECT_TRUE(std::isnan(values[1]) && std::isnan(values[2]));
        EXPECT_EQ(values[3], 0);
        // -0.0 compares equal to 0, so the sign bit has to be checked separately.
        EXPECT_FALSE(std::signbit(values[3]) || std::signbit(values[4]));
        EXPECT_EQ(values[5], -3);
        double low = 0.0;
        double high = 0.0;
        image.dataRange(low, high);
        EXPECT_EQ(low, -3);
        EXPECT_EQ(high, 7);
        // 7, the denormal, -0.0 and -3 count as defined; the two infinities do not, which also
        // keeps them out of the range.
        EXPECT_EQ(image.definedSampleCount(), 4);
        EXPECT_EQ(image.outputPlaneCount(), 2);
        // Closes the file before the next round writes another one under the same name.
        image.close();
    }
}

// Integers without BLANK have no undefined sample, and so no flags to read.
TEST_F(PlaneTest, IntegerPlaneWithoutBlankHasAllSamplesDefined)
{
    // Both limits of the type are present, so a value wrongly kept back as a null marker would
    // narrow the range or lower the count.
    openImage(16, {2, 3}, {5, -7, 32767, -32768, 0, 9});

    ASSERT_EQ(image.loadPlane(0, 1), 0);

    double low = 0.0;
    double high = 0.0;
    image.dataRange(low, high);
    EXPECT_EQ(low, -32768);
    EXPECT_EQ(high, 32767);
    EXPECT_EQ(image.definedSampleCount(), 6);
    EXPECT_EQ(image.outputPlaneCount(), 1);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 2; ++x)
            EXPECT_FALSE(std::isnan(image.pixelValue(x, y))) << x << "," << y;
}

// The range is recomputed on the plane already in memory, after the stretch is applied to each
// sample.
TEST_F(PlaneTest, StretchedRangeLeavesUndefinedResultsOut)
{
    openImage(-32, {2, 2}, {0, 100, 50, 20});
    ASSERT_EQ(image.loadPlane(0, 1), 0);

    image.stretchFunction = StretchFunction::Log;
    // The logarithm of 0 does not exist, so that sample drops out. The others give about 1.3 for
    // 20, 1.7 for 50 and 2 for 100, which leaves three defined samples.
    image.computeRange(true);

    double low = 0.0;
    double high = 0.0;
    image.dataRange(low, high);
    EXPECT_EQ(low, std::log10(20.0));
    EXPECT_EQ(high, 2.0);
    EXPECT_EQ(image.definedSampleCount(), 3);

    // With a = -99.5 no sample has a log(log(image + a)): the largest t is 0.5.
    image.stretchFunction = StretchFunction::LogLog;
    image.stretchA = -99.5;
    // 100 - 99.5 is 0.5, whose logarithm is about -0.3 and has no logarithm itself; the other
    // samples are negative once shifted. With nothing defined, both ends of the range are NaN.
    image.computeRange(true);
    image.dataRange(low, high);
    EXPECT_TRUE(std::isnan(low));
    EXPECT_TRUE(std::isnan(high));
    EXPECT_EQ(image.definedSampleCount(), 0);
}

TEST_F(PlaneTest, PlanesAreReadOnlyWhenTheChoiceChangesAndBlocksAreReusedWhileTheyFit)
{
    const std::string path = dir.file("three.fits");
    {
        FitsWriter writer(path);
        writer.image(-32, {2, 2, 2}).pixels({1, 2, 3, 4, 5, 6, 7, 8});
        writer.image(-32, {2, 2}).pixels({10, 20, 30, 40});
        writer.image(16, {3, 2}).pixels({-1, -2, -3, -4, -5, -6});
    }
    ASSERT_TRUE(image.open(path.c_str(), &host));
    // A block holds the samples followed in size by one flag byte each: 16 + 4 = 20 bytes for the
    // floats and 12 + 6 = 18 for the shorts.
    const int32_t floatBlock = 2 * 2 * 4 + 2 * 2;
    const int32_t shortBlock = 3 * 2 * 2 + 3 * 2;

    // `captions` and `requestedSizes` are running totals since the file was opened, so the steps
    // depend on their order.
    struct Step {
        int32_t index, plane;
        std::vector<double> values;
        size_t captions;
        std::vector<int32_t> requestedSizes;
    };
    // The last step expects a second request although 18 bytes is less than 20, so having room
    // enough does not by itself get a block reused.
    const Step steps[] = {
        {0, 1, {1, 2, 3, 4}, 1, {floatBlock}},
        {0, 1, {1, 2, 3, 4}, 1, {floatBlock}},  // already in memory: not read again
        {0, 2, {5, 6, 7, 8}, 2, {floatBlock}},
        {1, 1, {10, 20, 30, 40}, 3, {floatBlock}},  // another image, same plane number
        {2, 1, {-1, -2, -3, -4, -5, -6}, 4, {floatBlock, shortBlock}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << "image " << step.index << " plane " << step.plane);
        ASSERT_EQ(image.loadPlane(step.index, step.plane), 0);
        expectSameValues(plane(), step.values);
        EXPECT_EQ(image.loadedImageIndex(), step.index);
        EXPECT_EQ(image.loadedPlaneNumber(), step.plane);
        EXPECT_EQ(host.captions.size(), step.captions);
        EXPECT_EQ(host.requestedSizes, step.requestedSizes);
        // Still one after the second request, so the old block is given back when a new one
        // replaces it.
        EXPECT_EQ(host.liveBuffers(), 1u);
    }

    image.close();
    EXPECT_EQ(host.liveBuffers(), 0u);
}

// CFITSIO keeps the tiles it decompressed for the next read of them, and
// keeps no null flags with them where the image has no null value. Every
// plane of a compressed cube, read in any order, with tiles of one or more
// planes, is its uncompressed twin's, undefined pixels and all.
TEST_F(PlaneTest, CompressedPlanesReadAsTheirUncompressedTwins)
{
    using samples::Compression;
    struct Case {
        const char* name;
        int bitpix;
        bool blank;  // two pixels hold a BLANK value
        Compression compression;
        std::vector<long> tile;
    };
    // 200 samples per plane, so plane p starts at index (p - 1) * 200 of the cube.
    const std::vector<long> axes = {20, 10, 3};
    const Case cases[] = {
        {"uint16, one tile", 16, false, Compression::Rice, {20, 10, 3}},
        {"uint16, one gzip tile", 16, false, Compression::Gzip, {20, 10, 3}},
        {"uint16, half planes across the planes", 16, false, Compression::Rice, {10, 10, 3}},
        {"uint16, a tile per plane", 16, false, Compression::Hcompress, {20, 10, 1}},
        {"uint32, one tile", 32, false, Compression::Rice, {20, 10, 3}},
        {"uint16 with BLANK, half planes across the planes", 16, true, Compression::Rice, {10, 10, 3}},
        {"uint32 with BLANK, a tile per plane", 32, true, Compression::Hcompress, {20, 10, 1}},
    };
    // Goes backwards and returns to planes 1 and 3, so tiles that CFITSIO may already have
    // decompressed are read again.
    const int32_t planeOrder[] = {1, 3, 2, 1, 3};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        samples::ImageHdu hdu = samples::unsignedRamp(c.bitpix, axes);
        if (c.blank) {
            // Takes a value the ramp already holds as BLANK, which makes sample 7 of the first
            // plane undefined.
            hdu.options.blank = static_cast<long long>(hdu.values[7]);
            // Index 407 is sample 7 of the third plane. Planes 1 and 3 then have 199 defined
            // samples and plane 2 has 200, provided the ramp does not repeat the value elsewhere.
            hdu.values[2 * 200 + 7] = hdu.values[7];
        }
        const std::string plainPath = dir.file("plain.fits");
        const std::string packedPath = dir.file("packed.fits");
        samples::writeImages(plainPath, {hdu});
        samples::writeCompressedCopy(packedPath, hdu, c.compression, c.tile);

        std::vector<std::vector<double>> planes;
        std::vector<int64_t> defined;
        // The uncompressed file is read first, in plane order, and its planes and counts become
        // the reference for the packed one.
        ASSERT_TRUE(image.open(plainPath.c_str(), &host));
        for (int32_t p = 1; p <= 3; ++p) {
            ASSERT_EQ(image.loadPlane(0, p), 0);
            planes.push_back(plane());
            defined.push_back(image.definedSampleCount());
        }
        EXPECT_EQ(defined, (c.blank ? std::vector<int64_t>{199, 200, 199} : std::vector<int64_t>{200, 200, 200}));

        ASSERT_TRUE(image.open(packedPath.c_str(), &host));
        for (int32_t p : planeOrder) {
            SCOPED_TRACE(p);
            ASSERT_EQ(image.loadPlane(0, p), 0);
            // Planes count from 1, the saved vectors from 0.
            expectSameValues(plane(), planes[static_cast<size_t>(p - 1)]);
            EXPECT_EQ(image.definedSampleCount(), defined[static_cast<size_t>(p - 1)]);
        }
        image.close();
    }
}

// Provokes the failure by asking for plane 3 of a cube that has two.
TEST_F(PlaneTest, FailedReadLeavesCfitsiosAccountOnTheDebugChannel)
{
    openImage(-32, {2, 2, 2}, {1, 2, 3, 4, 5, 6, 7, 8});
    const std::string channel = dir.file("debug.txt");
    setenv("TESSARY_DEBUG_OUTPUT", channel.c_str(), 1);
    const int32_t status = image.loadPlane(0, 3);
    // Unset before the first assertion, since a failed ASSERT leaves the test at once and the
    // setting would carry over to later tests.
    unsetenv("TESSARY_DEBUG_OUTPUT");

    ASSERT_NE(status, 0);
    std::ifstream in(channel);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_GE(lines.size(), 2u) << "the status line and at least one message of CFITSIO's stack";
    const std::string first =
        "CFITSIO: reading the plane's last sample failed with status " + std::to_string(status) + ": ";
    // rfind with position 0 tests whether the line starts with the text.
    EXPECT_EQ(lines[0].rfind(first, 0), 0u) << lines[0];
    EXPECT_GT(lines[0].size(), first.size()) << "CFITSIO's text for the status";
    for (const std::string& line : lines)
        EXPECT_EQ(line.rfind("CFITSIO: ", 0), 0u) << line;
}

TEST_F(PlaneTest, FailedReadKeepsThePlaneItsRangeAndLevels)
{
    openImage(-32, {2, 2, 2}, {1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_EQ(image.loadPlane(0, 1), 0);
    // Moved off the default of 1.0, so a failed load that reset the levels would be noticed.
    image.blackLevel = 1.5;

    EXPECT_NE(image.loadPlane(0, 3), 0);

    EXPECT_EQ(image.loadedPlaneNumber(), 1);
    EXPECT_EQ(image.blackLevel, 1.5);
    EXPECT_EQ(image.whiteLevel, 4.0);
    double low = 0.0;
    double high = 0.0;
    image.dataRange(low, high);
    EXPECT_EQ(low, 1.0);
    EXPECT_EQ(high, 4.0);
}

// One way for the host to deny a block, applied to a FakeHost that would otherwise grant it.
struct BlockRefusal {
    const char* name;
    std::function<void(FakeHost&)> setUpHost;
};

void PrintTo(const BlockRefusal& c, std::ostream* out)
{
    *out << c.name;
}

// The three stop at different points: allocation is refused, the table's version differs from the
// usual 2, or the block is granted but cannot be locked.
const BlockRefusal blockRefusals[] = {
    {"HostRefuses", [](FakeHost& host) { host.refuseBuffers = true; }},
    {"BufferProcsVersion3", [](FakeHost& host) { host.bufferProcs.version = 3; }},
    {"LockFails", [](FakeHost& host) { host.lockFails = true; }},
};

class BlockRefusalTest : public PlaneTest, public ::testing::WithParamInterface<BlockRefusal> {};

TEST_P(BlockRefusalTest, FailsWithNoMemoryAndHoldsNothing)
{
    openImage(-32, {2, 2}, {1, 2, 3, 4});
    // Done after the file is open, so the refusal meets loadPlane.
    GetParam().setUpHost(host);

    // A denied block ends in an exception, unlike a failed read, which loadPlane reports as a
    // nonzero status.
    try {
        image.loadPlane(0, 1);
        FAIL() << "loadPlane returned";
    } catch (const ImportFailure& failure) {
        EXPECT_EQ(failure.result, -108);
    }
    // Matters most for LockFails, where the host has already handed out a buffer that must be
    // released again.
    EXPECT_EQ(host.liveBuffers(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Hosts, BlockRefusalTest, ::testing::ValuesIn(blockRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaneTest, BlockBeyondTheHostsRequestSizeIsNeverAskedFor)
{
    // 32767 x 32767 doubles and their flags: about 9.7 GB, more than a
    // 32-bit request can name. The file holds its data as a sparse run of
    // zeros, so the plane is readable and only its size stands in the way.
    const std::string path = dir.file("huge.fits");
    writeHeaderOnly(path, {"SIMPLE  =                    T", "BITPIX  =                  -64",
                           "NAXIS   =                    2", "NAXIS1  =                32767",
                           "NAXIS2  =                32767"});
    // The product is 8,589,410,312 bytes, too large for 32 bits, so the arithmetic is done in
    // uintmax_t from the first factor.
    const uintmax_t dataBytes = uintmax_t{32767} * 32767 * 8;
    // FITS files are made of 2880-byte blocks: one for this short header, then the data rounded up
    // to whole blocks. Adding 2879 before dividing rounds up, so 1 byte would take 2880 and 2880
    // bytes would stay 2880.
    std::filesystem::resize_file(path, 2880 + (dataBytes + 2879) / 2880 * 2880);
    ASSERT_TRUE(image.open(path.c_str(), &host));

    try {
        image.loadPlane(0, 1);
        FAIL() << "loadPlane returned";
    } catch (const ImportFailure& failure) {
        EXPECT_EQ(failure.result, -108);
    }
    // The fake host records even requests it refuses, so an empty list proves that the size was
    // rejected before the host was called.
    EXPECT_TRUE(host.requestedSizes.empty());
}

}  // namespace
