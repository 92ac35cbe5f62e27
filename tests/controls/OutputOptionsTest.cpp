// The output options: which depths and null-value choices a host of major
// version 2, 7 or 8 is offered, and what the radios leave in the plug-in.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <vector>

#include "DialogFixture.h"
#include "OutputOptions.h"
#include "ModuleDialogs.h"

namespace {

// Checks the output radios at two levels. One table test calls transparencyOffered directly. The
// others drive the dialog: they set a host version where the case depends on it, open a 4 x 3
// plane and run the init, whose callback then reads the radios, image().outputDepth and
// nullValueMode. The radios and these two values have to agree after the init and after each
// click, because a change of depth can also change the null-value choice.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

constexpr int32_t eightBitRadio = importItem::eightBit;
constexpr int32_t sixteenBitRadio = importItem::sixteenBit;
constexpr int32_t blackNulls = importItem::blackNulls;
constexpr int32_t transparentNulls = importItem::transparentNulls;

// With two planes only 16 bits on host 7 is refused. With one plane host 8 refuses at both depths,
// so neither the depth nor the host makes up for a missing second plane.
TEST(OutputOptionRulesTest, TransparencyIsOfferedWhereAPlaneCanFollowAndTheHostTakesIt)
{
    const struct {
        int32_t major;
        int32_t depth;
        int32_t planes;
        bool offered;
    } cases[] = {
        {8, 8, 2, true}, {8, 16, 2, true}, {7, 8, 2, true}, {7, 16, 2, false},
        {2, 8, 2, true}, {8, 8, 1, false}, {8, 16, 1, false},
    };
    for (const auto& c : cases) {
        const HostCapabilities host = HostCapabilities::ofMajorVersion(static_cast<uint8_t>(c.major));
        EXPECT_EQ(transparencyOffered(host, c.depth, c.planes), c.offered)
            << "host " << c.major << ", " << c.depth << " bits, " << c.planes << " planes";
    }
}

// One host and file with the state the init must leave. In the rows below blackEnabled equals
// withNulls, while transparentEnabled also depends on the host and the depth.
struct RadioCase {
    int32_t hostMajor;
    int bitpix;
    bool withNulls;
    // After the init:
    int32_t depth;
    bool sixteenEnabled;
    bool blackEnabled;
    bool transparentEnabled;
};

// GoogleTest finds this overload through the argument's type and uses it to describe a failing
// parameter, instead of dumping the struct's bytes.
void PrintTo(const RadioCase& c, std::ostream* out)
{
    *out << "host " << c.hostMajor << ", BITPIX " << c.bitpix << (c.withNulls ? " with nulls" : "");
}

class OutputRadioTest : public DialogTest, public ::testing::WithParamInterface<RadioCase> {
protected:
    // Index 4 in rows of 4 samples is the first sample of the second row. A NaN needs a
    // floating-point BITPIX, so callers pass withNulls only together with -32.
    void openPlane(int bitpix, bool withNulls)
    {
        std::vector<double> values = ramp(12, 1.0);
        if (withNulls)
            values[4] = nan;
        openFile({{bitpix, {4, 3}, values}});
    }
};

TEST_P(OutputRadioTest, InitOffersWhatTheHostTakes)
{
    const RadioCase& c = GetParam();
    host.runAsVersion(static_cast<uint8_t>(c.hostMajor));
    // Set before the init on purpose: the 0 expected at the end then shows that the init itself
    // goes back to black, even on host 8 with nulls, where the transparent radio is enabled.
    nullValueMode = nullsTransparent;
    openPlane(c.bitpix, c.withNulls);
    runInit([&] {

        EXPECT_EQ(image().outputDepth, c.depth);
        EXPECT_EQ(item(eightBitRadio).checked, c.depth == 8);
        EXPECT_EQ(item(sixteenBitRadio).checked, c.depth == 16);
        EXPECT_EQ(item(sixteenBitRadio).enabled, c.sixteenEnabled);
        EXPECT_EQ(item(blackNulls).enabled, c.blackEnabled);
        EXPECT_EQ(item(transparentNulls).enabled, c.transparentEnabled);
        EXPECT_TRUE(item(blackNulls).checked);
        EXPECT_FALSE(item(transparentNulls).checked);
        EXPECT_EQ(nullValueMode, 0);
    });
}

// Host 2 starts a 16-bit file at 8 bits because its 16-bit radio is disabled. With nulls in a
// float file, host 7 starts at 16 bits and loses transparency, while host 2 starts at 8 bits and
// keeps it.
INSTANTIATE_TEST_SUITE_P(Hosts, OutputRadioTest,
                         ::testing::Values(RadioCase{8, 8, false, 8, true, false, false},
                                           RadioCase{8, 16, false, 16, true, false, false},
                                           RadioCase{8, -32, true, 16, true, true, true},
                                           RadioCase{7, -32, true, 16, true, true, false},
                                           RadioCase{7, 8, false, 8, true, false, false},
                                           RadioCase{2, 16, false, 8, false, false, false},
                                           RadioCase{2, -32, true, 8, false, true, true}));

using OutputOptionsTest = OutputRadioTest;

// The fixture takes parameters, but a TEST_F has none, so the body must not call GetParam.
TEST_F(OutputOptionsTest, SixteenBitsOnHostSevenTakeTransparencyAway)
{
    host.runAsVersion(7);
    openPlane(-32, true);
    runInit([&] {

        // The depth has to come down first: at 16 bits this host has the transparent radio
        // disabled, so it could not be chosen.
        click(eightBitRadio);
        EXPECT_EQ(image().outputDepth, 8);
        EXPECT_TRUE(item(transparentNulls).enabled);
        click(transparentNulls);
        EXPECT_EQ(nullValueMode, -1);

        // Going back to 16 bits with transparency chosen must move the choice to black and
        // nullValueMode from -1 to 0, not merely disable the radio.
        click(sixteenBitRadio);
        EXPECT_EQ(image().outputDepth, 16);
        EXPECT_TRUE(item(blackNulls).checked);
        EXPECT_FALSE(item(transparentNulls).checked);
        EXPECT_FALSE(item(transparentNulls).enabled);
        // The host receives what the radios show.
        EXPECT_EQ(nullValueMode, 0);
    });
}

TEST_F(OutputOptionsTest, ChoicesNeverRenderOrCount)
{
    openPlane(-32, true);
    runInit([&] {
        // Counted after the init, so that the init's own drawing does not enter the comparison.
        const int renders = previewRedraws();
        const int passes = histogramRedraws();

        click(eightBitRadio);
        click(transparentNulls);
        click(sixteenBitRadio);
        click(blackNulls);
        EXPECT_EQ(previewRedraws(), renders);
        EXPECT_EQ(histogramRedraws(), passes);
        EXPECT_EQ(nullValueMode, 0);
        EXPECT_EQ(image().outputDepth, 16);
    });
}

}  // namespace
