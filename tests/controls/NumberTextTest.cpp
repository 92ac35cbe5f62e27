// The texts of the dialog's numbers and the reading of typed ones.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "NumberText.h"

namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();
constexpr char guard = '#';

using FormatProc = LumoBoolean (*)(LumoItem, float, char*);

// The text a procedure writes into a buffer of the dialog manager's
// capacity, checking that nothing beyond the buffer changed.
std::string textOf(FormatProc format, float value)
{
    std::vector<char> buffer(lumoNumberTextCapacity + 16, guard);
    EXPECT_EQ(format(nullptr, value, buffer.data()), 1);
    for (size_t i = lumoNumberTextCapacity; i < buffer.size(); ++i)
        EXPECT_EQ(buffer[i], guard) << "written past the buffer at " << i;
    EXPECT_NE(std::memchr(buffer.data(), '\0', lumoNumberTextCapacity), nullptr);
    return buffer.data();
}

struct TextCase {
    float value;
    const char* valueText;
    const char* scaleText;
};

void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << c.value;
}

class NumberTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(NumberTextTest, ValueAndScaleTexts)
{
    const TextCase& c = GetParam();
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

TEST(NumberTextLimits, LargestFloatsPrintInFull)
{
    // FLT_MAX has 39 integer digits; with the point and two decimals that is 42 characters.
    const std::string largest = textOf(&formatValueText, FLT_MAX);
    EXPECT_EQ(largest.size(), 42u);
    EXPECT_EQ(largest.substr(0, 9), "340282346");
    EXPECT_EQ(largest.substr(39), ".00");
    EXPECT_EQ(textOf(&formatValueText, -FLT_MAX), "-" + largest);
}

TEST(IsFiniteValue, OnlyNaNAndInfinitiesAreNot)
{
    for (double value : {0.0, -0.0, 1.0, -1e300, 5e-324, DBL_MAX})
        EXPECT_TRUE(isFiniteValue(value)) << value;
    for (double value : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::signaling_NaN(),
                         std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(isFiniteValue(value)) << value;
}

struct ParseCase {
    const char* text;
    float expected;
};

void PrintTo(const ParseCase& c, std::ostream* out)
{
    *out << '"' << c.text << '"';
}

class ParseValueTextTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseValueTextTest, LeadingNumberInSinglePrecision)
{
    const ParseCase& c = GetParam();
    float value = -1.0f;
    EXPECT_EQ(parseValueText(nullptr, c.text, &value), 1);
    EXPECT_EQ(value, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, ParseValueTextTest,
                         ::testing::Values(ParseCase{"2.5", 2.5f}, ParseCase{"1e3", 1000.0f}, ParseCase{"abc", 0.0f},
                                           ParseCase{"", 0.0f}, ParseCase{"12abc", 12.0f}, ParseCase{"  -7.25", -7.25f},
                                           ParseCase{"+.5e-1x", 0.05f},
                                           // The nearest float, not the double.
                                           ParseCase{"1234567.891", 1234567.875f}));

}  // namespace
