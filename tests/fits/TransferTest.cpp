// The transfer of the stretched plane into the host: output samples, the
// block's description, the row order, the transparency plane and a host
// that stops the transfer.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "FakeHost.h"
#include "FitsFixture.h"
#include "FitsImage.h"

namespace {

// Writes small FITS files, loads them into FitsImage and checks what transferToHost hands to a
// FakeHost that records deliveries, progress and captions. The fixture loads the plane, a test
// then sets depth, levels or host behaviour, and the transfer runs last. Rows arrive one per
// delivery, and a transparency plane, when there is one, follows the complete picture plane. The
// record host.params is read both as the host's preset and as the block's description, so presets
// must be in place before the transfer.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
const std::string transferCaption = "Transfering image from memory into Tessary...";

class TransferTest : public ::testing::Test {
protected:

    // The axes go in FITS order, width first, so {2, 3} is two columns and three rows, and the
    // values run row by row from FITS row 0. The function returns void because the ASSERT macros
    // need it.
    void loadImage(int bitpix, const std::vector<long>& axes, const std::vector<double>& values)
    {
        const std::string path = dir.file("transfer.fits");
        FitsWriter(path).image(bitpix, axes).pixels(values);
        ASSERT_TRUE(image.open(path.c_str(), &host));
        ASSERT_EQ(image.loadPlane(0, 1), 0);
    }

    // One call is expected for each delivered row, counted from 1: a total of 3 gives (1, 3), (2,
    // 3), (3, 3).
    std::vector<std::pair<int32_t, int32_t>> progressUpTo(int32_t total) const
    {
        std::vector<std::pair<int32_t, int32_t>> calls;
        for (int32_t k = 1; k <= total; ++k)
            calls.emplace_back(k, total);
        return calls;
    }

    // Members are destroyed in reverse order, so the image goes first, while the host whose
    // address it was given and the directory with its file still exist.
    TempDir dir;
    FakeHost host;
    FitsImage image;
};

// OutputTest loads the samples as one row of five, so each case needs five of them, with the
// expected outputs in the same order.
struct OutputCase {
    const char* name;
    int32_t depth;
    double black, white;
    std::vector<double> samples;
    std::vector<uint32_t> expected;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const OutputCase& c, std::ostream* out)
{
    *out << c.name;
}

// For levels 0 to 100 these are the middle, below black, above white, exactly white and exactly
// black.
const std::vector<double> spread = {50, -3, 200, 100, 0};

// The table copies spread while it is initialized, so spread must stand above it. The middle
// sample shows the truncation: 50 * 255 / 100 is 127.5 and arrives as 127.
const OutputCase outputCases[] = {
    // 100 * (255 / 100) is 254.99999999999997, which truncates to 254.
    {"EightBits", 8, 0, 100, spread, {127, 0, 255, 254, 0}},
    {"SixteenBits", 16, 0, 100, spread, {32767, 0, 65535, 65535, 0}},
    // The offset -100 * (255 / -100) is 254.99999999999997 as well.
    {"WhiteBelowBlackInverts", 8, 100, 0, spread, {127, 255, 0, 0, 254}},
    // Equal levels are a threshold: below it black, at or above it white.
    {"EqualLevelsAreAThreshold", 8, 50, 50, spread, {255, 0, 255, 255, 0}},
    {"EqualLevelsAtZero", 16, 0, 0, {0, -1e-30, 1e-30, -5, 5}, {65535, 0, 65535, 0, 65535}},
    // 1e300 * 255 overflows; it is a white clip all the same.
    {"OverflowClipsToFullScale", 8, 0, 1, {1e300, -1e300, 0.5, 1, 0}, {255, 0, 127, 255, 0}},
    // The levels lie 2 * DBL_MAX apart: 0 maps to 127.5, and +/-1e308 to
    // 127.5 * (1 +/- 1e308 / DBL_MAX), 198.4 and 56.6.
    {"LevelsFurtherApartThanTheLargestDouble", 8, -DBL_MAX, DBL_MAX, {0, 1e308, -1e308, 0, 0}, {127, 198, 56, 127, 127}},
};

class OutputTest : public TransferTest, public ::testing::WithParamInterface<OutputCase> {};

TEST_P(OutputTest, SamplesAreClampedAndTruncated)
{
    const OutputCase& c = GetParam();
    // Doubles are needed here: samples such as 1e300 and 1e308 do not fit a 32-bit float.
    loadImage(-64, {5, 1}, c.samples);
    image.outputDepth = c.depth;
    image.blackLevel = c.black;
    image.whiteLevel = c.white;

    image.transferToHost(nullsTransparent);

    ASSERT_EQ(host.deliveries.size(), 1u);
    EXPECT_EQ(host.deliveries[0].samples, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Levels, OutputTest, ::testing::ValuesIn(outputCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Neither depth nor levels are set, so full scale 65535 also fixes sixteen bits as the default
// output.
TEST_F(TransferTest, ConstantPlaneWithDefaultLevelsArrivesWhite)
{
    loadImage(16, {3, 2}, {42, 42, 42, 42, 42, 42});

    image.transferToHost(nullsTransparent);

    ASSERT_EQ(host.deliveries.size(), 2u);
    for (const FakeHost::Delivery& delivery : host.deliveries)
        EXPECT_EQ(delivery.samples, (std::vector<uint32_t>{65535, 65535, 65535}));
}

// The image is two columns wide, so rowBytes is twice colBytes: 2 at 8 bits, 4 at 16.
struct BlockCase {
    int32_t depth;
    int16_t imageMode;
    int16_t colBytes;
    int32_t rowBytes;
    int32_t maxValue;  // the host's preset 0 stays at 8 bits
};

void PrintTo(const BlockCase& c, std::ostream* out)
{
    *out << c.depth << " bits";
}

class BlockTest : public TransferTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockTest, RowsArriveBottomFitsRowFirstIntoTheDescribedBlock)
{
    const BlockCase& c = GetParam();
    // FITS row r holds 10r and 10r + 1; levels 0 and the output maximum
    // deliver the samples unchanged.
    loadImage(-32, {2, 3}, {0, 1, 10, 11, 20, 21});
    image.outputDepth = c.depth;
    image.blackLevel = 0;
    image.whiteLevel = c.depth == 8 ? 255 : 65535;

    image.transferToHost(nullsTransparent);

    const FormatParams& p = host.params;
    EXPECT_EQ(p.imageMode, c.imageMode);
    EXPECT_EQ(p.imageRows, 3);
    EXPECT_EQ(p.imageColumns, 2);
    EXPECT_EQ(p.depth, c.depth);
    EXPECT_EQ(p.planes, 1);  // no undefined pixels: no transparency plane
    EXPECT_EQ(p.colBytes, c.colBytes);
    EXPECT_EQ(p.rowBytes, c.rowBytes);
    EXPECT_EQ(p.planeBytes, 0);
    EXPECT_EQ(p.maxValue, c.maxValue);
    // The pointer to the row data must be gone once the transfer returns.
    EXPECT_EQ(p.data, nullptr);

    ASSERT_EQ(host.deliveries.size(), 3u);
    // The host counts rows from the top and bottom is exclusive. FITS row 0 of three therefore
    // lands at top 2, bottom 3 with samples 0 and 1, and FITS row 2 lands at top 0.
    for (int16_t r = 0; r < 3; ++r) {
        const FakeHost::Delivery& delivery = host.deliveries[static_cast<size_t>(r)];
        SCOPED_TRACE(::testing::Message() << "FITS row " << r);
        EXPECT_EQ(delivery.top, 3 - r - 1);
        EXPECT_EQ(delivery.bottom, 3 - r);
        EXPECT_EQ(delivery.left, 0);
        EXPECT_EQ(delivery.right, 2);
        EXPECT_EQ(delivery.loPlane, 0);
        EXPECT_EQ(delivery.hiPlane, 0);
        EXPECT_EQ(delivery.samples, (std::vector<uint32_t>{10u * r, 10u * r + 1}));
    }
    EXPECT_EQ(host.progress, progressUpTo(3));
    EXPECT_EQ(host.captions.back(), transferCaption);
}

INSTANTIATE_TEST_SUITE_P(Depths, BlockTest,
                         ::testing::Values(BlockCase{8, 1, 1, 2, 0}, BlockCase{16, 10, 2, 4, 65535}));

// When planes is 1 no transparency plane is delivered and opaque is not used.
struct TransparencyCase {
    const char* name;
    int32_t depth;
    uint8_t hostMajor;
    NullValueMode nullValueMode;
    int32_t hostPreset;  // the transparency field as the host hands it over
    int16_t planes;
    uint32_t opaque;
};

void PrintTo(const TransparencyCase& c, std::ostream* out)
{
    *out << c.name;
}

// For host 7 the opaque value is 255 although the picture itself keeps sixteen bits and white
// stays 65535. The last two rows reach a single plane in different ways: by the caller's null mode
// and by a host preset of 0.
const TransparencyCase transparencyCases[] = {
    {"EightBits", 8, 0, nullsTransparent, -1, 2, 255},
    {"SixteenBits", 16, 0, nullsTransparent, -1, 2, 65535},
    {"SixteenBitsForHost7", 16, 7, nullsTransparent, -1, 2, 255},
    {"NullsBlack", 16, 0, nullsBlack, -1, 1, 0},
    {"HostWithoutTransparency", 8, 0, nullsTransparent, 0, 1, 0},
};

class TransparencyTest : public TransferTest, public ::testing::WithParamInterface<TransparencyCase> {};

TEST_P(TransparencyTest, UndefinedPixelsAreBlackAndTransparentWhenAsked)
{
    const TransparencyCase& c = GetParam();
    // FITS row 0: undefined, 5; row 1: 10, undefined. Levels 0 to 10.
    loadImage(-32, {2, 2}, {nan, 5, 10, nan});
    image.outputDepth = c.depth;
    image.blackLevel = 0;
    image.whiteLevel = 10;
    host.runAsVersion(c.hostMajor);
    host.params.transparencyIndex = c.hostPreset;

    image.transferToHost(c.nullValueMode);

    // With levels 0 to 10 the sample 10 is full scale and 5 is half of it, 127.5 or 32767.5 before
    // truncation. Undefined pixels are 0 in either null mode.
    const uint32_t white = c.depth == 8 ? 255 : 65535;
    const uint32_t middle = c.depth == 8 ? 127 : 32767;
    // While the picture plane is sent the transparency field still holds the host's preset; it
    // becomes 1 only for the plane that follows.
    std::vector<FakeHost::Delivery> expected = {
        {1, 2, 0, 2, 0, 0, c.hostPreset, {0, middle}},
        {0, 1, 0, 2, 0, 0, c.hostPreset, {white, 0}},
    };
    if (c.planes == 2) {
        expected.push_back({1, 2, 0, 2, 1, 1, 1, {0, c.opaque}});
        expected.push_back({0, 1, 0, 2, 1, 1, 1, {c.opaque, 0}});
    }

    EXPECT_EQ(host.params.planes, c.planes);
    // A wrong count ends the test here, before the loop indexes both lists.
    ASSERT_EQ(host.deliveries.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "delivery " << i);
        const FakeHost::Delivery& actual = host.deliveries[i];
        EXPECT_EQ(actual.top, expected[i].top);
        EXPECT_EQ(actual.bottom, expected[i].bottom);
        EXPECT_EQ(actual.loPlane, expected[i].loPlane);
        EXPECT_EQ(actual.hiPlane, expected[i].hiPlane);
        EXPECT_EQ(actual.transparencyIndex, expected[i].transparencyIndex);
        EXPECT_EQ(actual.samples, expected[i].samples);
    }
    // The total covers both planes from the first call on: two rows give 4 steps with transparency
    // and 2 without.
    EXPECT_EQ(host.progress, progressUpTo(2 * c.planes));
}

INSTANTIATE_TEST_SUITE_P(Hosts, TransparencyTest, ::testing::ValuesIn(transparencyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The third answer, -7, ends the transfer and comes back unchanged as the result. The refused row
// itself is recorded, at top 2, and its progress is reported. The total is 10 because five rows
// were due in each of two planes.
TEST_F(TransferTest, HostRefusalStopsBeforeTheNextRow)
{
    // Five rows with an undefined pixel, so a transparency plane would follow.
    loadImage(-32, {1, 5}, {nan, 1, 2, 3, 4});
    host.advanceAnswers = {0, 0, -7};

    EXPECT_EQ(image.transferToHost(nullsTransparent), -7);

    ASSERT_EQ(host.deliveries.size(), 3u);
    EXPECT_EQ(host.deliveries[0].top, 4);
    EXPECT_EQ(host.deliveries[1].top, 3);
    EXPECT_EQ(host.deliveries[2].top, 2);
    EXPECT_EQ(host.progress, (std::vector<std::pair<int32_t, int32_t>>{{1, 10}, {2, 10}, {3, 10}}));
    // The data pointer is cleared on this early exit too.
    EXPECT_EQ(host.params.data, nullptr);
}

// A function outside the table has no stretch: the pass fails with -50.
TEST_F(TransferTest, UnknownFunctionFailsWithGeneralFailure)
{
    loadImage(16, {2, 1}, {1, 2});
    image.stretchFunction = static_cast<StretchFunction>(5);
    // This failure is thrown as an int, unlike a host's refusal, which is returned. It must come
    // before the first row reaches the host.
    try {
        image.transferToHost(nullsBlack);
        FAIL() << "transferToHost returned";
    } catch (int code) {
        EXPECT_EQ(code, -50);
    }
    EXPECT_TRUE(host.deliveries.empty());
}

}  // namespace
