// The texts of the dialog's numbers and the reading of typed ones.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "NumberText.h"

namespace {

// Both constants are single precision because formatValueText and formatScaleLabel take a float.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();
// The fill byte must not be zero, or the search for the terminator in textOf would succeed on
// bytes that the procedure never wrote.
constexpr char guard = '#';

using FormatProc = LumoBoolean (*)(LumoItem, float, char*);

// The text a procedure writes into a buffer of the dialog manager's
// capacity, checking that nothing beyond the buffer changed.
std::string textOf(FormatProc format, float value)
{
    // Sixteen extra bytes follow the capacity, so that a text up to 16 bytes too long still lands
    // in memory the vector owns and shows up as a changed guard.
    std::vector<char> buffer(lumoNumberTextCapacity + 16, guard);
    // The result is 1 for every value passed here, also for NaN and the infinities, whose text is
    // "Undefined".
    EXPECT_EQ(format(nullptr, value, buffer.data()), 1);
    for (size_t i = lumoNumberTextCapacity; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], guard) << "written past the buffer at " << i;
    // The terminator has to lie within the capacity, because the string returned below ends at the
    // first zero byte.
    EXPECT_NE(std::memchr(buffer.data(), '\0', lumoNumberTextCapacity), nullptr);
    return buffer.data();
}

// One value with the texts of both procedures, which choose between fixed and exponent form in
// opposite ways around 0.01.
struct TextCase {
    float value;
    const char* valueText;
    const char* scaleText;
};

// GoogleTest finds this overload through the namespace of TextCase, so it has to stay beside the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << c.value;
}

class NumberTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(NumberTextTest, ValueAndScaleTexts)
{
    const TextCase& c = GetParam();
    // textOf returns a std::string, so this compares characters and not the addresses of two
    // buffers.
    EXPECT_EQ(textOf(&formatValueText, c.value), c.valueText);
    EXPECT_EQ(textOf(&formatScaleLabel, c.value), c.scaleText);
}

INSTANTIATE_TEST_SUITE_P(Texts, NumberTextTest,
                         ::testing::Values(TextCase{1234.5678f, "1234.57", "1e+03"}, TextCase{0.0f, "0.00", "0.00"},
                                           TextCase{-0.0f, "-0.00", "-0.00"}, TextCase{0.005f, "5.00e-03", "0.00"},
                                           TextCase{-0.004f, "-4.00e-03", "-0.00"},
                                           // The float nearest 0.01 lies just below the double 0.01.
                                           TextCase{0.01f, "1.00e-02", "0.01"}, TextCase{0.0100001f, "0.01", "1e-02"},
                                           TextCase{1.0f, "1.00", "1e+00"}, TextCase{1000.0f, "1000.00", "1e+03"},
                                           TextCase{-300.0f, "-300.00", "-3e+02"},
                                           TextCase{FLT_TRUE_MIN, "1.40e-45", "0.00"},
                                           TextCase{nan, "Undefined", "Undefined"},
                                           TextCase{infinity, "Undefined", "Undefined"},
                                           TextCase{-infinity, "Undefined", "Undefined"}));

// The limit counts characters, sign and point included. 1199000 would need the ten of "1199000.00"
// and becomes "1.20e+06", while "-1.00e+30" uses exactly nine.
TEST(NumberTextLimits, TextsWiderThanTheNarrowestFieldTakeExponentForm)
{
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {123456.78f, "123456.78"},   // nine characters fit
        {-99999.99f, "-99999.99"},
        {-123456.78f, "-1.23e+05"},  // ten do not
        {1199000.0f, "1.20e+06"},
        {1e30f, "1.00e+30"},
        {-1e30f, "-1.00e+30"},
        {FLT_MAX, "3.40e+38"},
        {-FLT_MAX, "-3.40e+38"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(textOf(&formatValueText, c.value), c.text);
        // What is shown reads back as the value it shows.
        float back = 0.0f;
        EXPECT_EQ(parseValueText(nullptr, c.text, &back), 1) << c.text;
        // The comparison is with the shown text and not with c.value, since formatting rounds:
        // 1199000 is shown as "1.20e+06" and reads back as 1200000.
        EXPECT_EQ(back, std::strtof(c.text, nullptr)) << c.text;
    }
}

TEST(IsFiniteValue, OnlyNaNAndInfinitiesAreNot)
{
    // 5e-324 is the smallest positive double and DBL_MAX the largest, so both ends of the finite
    // range are covered.
    for (double value : {0.0, -0.0, 1.0, -1e300, 5e-324, DBL_MAX})
        EXPECT_TRUE(isFiniteValue(value)) << value;
    // Both kinds of NaN and both signs of infinity have to be recognised.
    for (double value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::signaling_NaN(),
                         std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(isFiniteValue(value)) << value;
}

struct ParseCase {
    const char* text;
    bool taken;
    // Used only when taken is true; the refused cases fill in 0 as a filler.
    float expected;
};

// The quotes make empty and blank texts visible in a failure message.
void PrintTo(const ParseCase& c, std::ostream* out)
{
    *out << '"' << c.text << '"';
}

class ParseValueTextTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseValueTextTest, OneDecimalNumberThatAFloatHolds)
{
    const ParseCase& c = GetParam();
    // The start value -1 is the expected result of no accepted case, so an untouched value can be
    // told from a parsed one.
    float value = -1.0f;
    EXPECT_EQ(parseValueText(nullptr, c.text, &value), c.taken ? 1 : 0);
    // A refused text leaves the value alone.
    EXPECT_EQ(value, c.taken ? c.expected : -1.0f);
}

// Leading and trailing blanks, a plus sign and a missing digit on one side of the point are
// accepted. "0e99999" is zero however large its exponent is. Near 1234567 floats lie 0.125 apart,
// so 1234567.891 becomes 1234567.875.
INSTANTIATE_TEST_SUITE_P(
    Taken, ParseValueTextTest,
    ::testing::Values(ParseCase{"2.5", true, 2.5f}, ParseCase{"1e3", true, 1000.0f},
                      ParseCase{"  -7.25", true, -7.25f}, ParseCase{"12 ", true, 12.0f},
                      ParseCase{"+.5e-1", true, 0.05f}, ParseCase{"1.", true, 1.0f}, ParseCase{"-0", true, -0.0f},
                      ParseCase{"1.23e+06", true, 1230000.0f}, ParseCase{"3.4028235e38", true, FLT_MAX},
                      ParseCase{"1.4e-45", true, FLT_TRUE_MIN}, ParseCase{"0e99999", true, 0.0f},
                      // The nearest float, not the double.
                      ParseCase{"1234567.891", true, 1234567.875f}));

// The C library's strtof would take "nan", "inf" and "0x40", so accepting whatever it converts is
// not enough. "1e40" exceeds FLT_MAX, and "1e-50" is not zero but would become zero as a float.
// The rest fail through missing digits, a second sign or text left over after the number.
INSTANTIATE_TEST_SUITE_P(
    Refused, ParseValueTextTest,
    ::testing::Values(ParseCase{"abc", false, 0}, ParseCase{"", false, 0}, ParseCase{"  ", false, 0},
                      ParseCase{"12abc", false, 0}, ParseCase{"nan", false, 0}, ParseCase{"NaN", false, 0},
                      ParseCase{"inf", false, 0}, ParseCase{"-infinity", false, 0}, ParseCase{"1e40", false, 0},
                      ParseCase{"-1e40", false, 0}, ParseCase{"1e-50", false, 0}, ParseCase{"0x40", false, 0},
                      ParseCase{"150,5", false, 0}, ParseCase{".", false, 0}, ParseCase{"1e", false, 0},
                      ParseCase{"e5", false, 0}, ParseCase{"+-1", false, 0}, ParseCase{"1.2.3", false, 0},
                      ParseCase{"1 2", false, 0}));

}  // namespace
