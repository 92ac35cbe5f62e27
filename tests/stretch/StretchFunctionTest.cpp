// The stretch functions of the table, where they are defined, their
// inverses, and the level mapping of a stretch.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <ostream>

#include "LevelMap.h"
#include "Stretch.h"
#include "StretchFunction.h"

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// Given for undefined results, so that "undefined" and "NaN" stay apart.
constexpr double undefined = -777.0;

const StretchFunctionRow& rowOf(StretchFunction function)
{
    const StretchFunctionRow* row = findStretchFunction(function);
    EXPECT_NE(row, nullptr);
    return *row;
}

// Runs one sample through a whole Stretch, from the function's table row to the level mapping. The
// stretch is applied in place, so the sample is copied into a local buffer of one value, which is
// then the result.
double stretchOne(StretchFunction function, double a, const LevelMap& levels, double sample)
{
    const Stretch stretch(rowOf(function), a, levels, undefined);
    double value = sample;
    stretch.apply(&value, 1);
    return value;
}

// Gives 2^8 - 1 for depth 8; every other depth gets 2^16 - 1.
double largestOutput(int32_t depth)
{
    return depth == 8 ? 255.0 : 65535.0;
}

// NaN compares unequal even to itself, so an expected NaN needs its own branch. Other values may
// differ by a few units in the last place, which leaves room for rounding in the logarithms and
// slopes.
void expectSameValue(double actual, double expected)
{
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << actual;
    else
        EXPECT_DOUBLE_EQ(actual, expected);
}

struct FunctionCase {
    StretchFunction function;
    double a;
    double sample;
    double expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type it prints.
void PrintTo(const FunctionCase& c, std::ostream* out)
{
    *out << "function " << static_cast<int>(c.function) << ", a " << c.a << ", sample " << c.sample;
}

// The function is applied to sample + a: Sqrt with a = 2 and sample 7 gives sqrt(9) = 3, and
// SqrtLog with a = 1 and sample 9999 gives sqrt(log10(10000)) = 2. Only Linear passes a NaN
// through; the others answer it with the undefined value.
const FunctionCase functionCases[] = {
    {StretchFunction::Linear, 0, 5, 5},
    {StretchFunction::Linear, 100, 5, 5},  // a plays no part
    {StretchFunction::Linear, 0, nan, nan},
    {StretchFunction::Log, 0, 0, undefined},
    {StretchFunction::Log, 0, 1, 0},
    {StretchFunction::Log, 0, 1000, 3},
    {StretchFunction::Log, 1, 99, 2},
    {StretchFunction::Log, 0, -5, undefined},
    {StretchFunction::Log, 0, nan, undefined},
    {StretchFunction::Sqrt, 0, 0, 0},
    {StretchFunction::Sqrt, 0, -0.5, undefined},
    {StretchFunction::Sqrt, 2, 7, 3},
    {StretchFunction::Sqrt, 0, nan, undefined},
    {StretchFunction::SqrtLog, 0, 1, undefined},  // although sqrt(log10(1)) would be 0
    {StretchFunction::SqrtLog, 0, 10, 1},
    {StretchFunction::SqrtLog, 1, 9999, 2},
    {StretchFunction::SqrtLog, 0, 0.5, undefined},
    {StretchFunction::LogLog, 0, 10, 0},
    {StretchFunction::LogLog, 0, 1, undefined},
    {StretchFunction::LogLog, 0, 0.5, undefined},
    {StretchFunction::LogLog, 0, 0, undefined},
    {StretchFunction::LogLog, -10, 1e10 + 10, 1},
};

class FunctionTest : public ::testing::TestWithParam<FunctionCase> {};

TEST_P(FunctionTest, WithoutLevelsGivesTheFunctionOfSamplePlusA)
{
    const FunctionCase& c = GetParam();
    expectSameValue(stretchOne(c.function, c.a, LevelMap::identity(), c.sample), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Functions, FunctionTest, ::testing::ValuesIn(functionCases));

struct LevelsCase {
    StretchFunction function;
    // Levels in the units of the function's result, not of the sample; black may be the larger.
    double black, white;
    int32_t depth;
    double sample;
    double expected;
};

void PrintTo(const LevelsCase& c, std::ostream* out)
{
    *out << "function " << static_cast<int>(c.function) << ", levels " << c.black << " to " << c.white << ", depth "
         << c.depth << ", sample " << c.sample;
}

// The result is (f(sample) - black) * largest / (white - black). For levels 10 to 20 at depth 8
// the slope is 25.5, so 15 gives 5 * 25.5 = 127.5. With -DBL_MAX to DBL_MAX, a plain white - black
// would overflow to infinity; DBL_MAX / 2 lies three quarters of the way up.
const LevelsCase levelsCases[] = {
    {StretchFunction::Linear, 10, 20, 8, 15, 127.5},
    {StretchFunction::Linear, 10, 20, 8, 25, 382.5},  // clamped later, by the consumer
    {StretchFunction::Linear, 10, 20, 16, 15, 32767.5},
    {StretchFunction::Linear, 20, 10, 8, 10, 255},  // white below black inverts
    {StretchFunction::Log, 0, 2, 8, 10, 127.5},     // levels are in log units
    {StretchFunction::Log, 0, 2, 8, 0, undefined},  // undefined results are not scaled
    // Levels further apart than the largest double still have their slope.
    {StretchFunction::Linear, -DBL_MAX, DBL_MAX, 8, 0, 127.5},
    {StretchFunction::Linear, -DBL_MAX, DBL_MAX, 16, DBL_MAX / 2, 65535 * 0.75},
};

class LevelsTest : public ::testing::TestWithParam<LevelsCase> {};

TEST_P(LevelsTest, LevelsMapBlackToZeroAndWhiteToTheOutputMaximum)
{
    const LevelsCase& c = GetParam();
    const LevelMap levels = LevelMap::forLevels(c.black, c.white, largestOutput(c.depth));
    expectSameValue(stretchOne(c.function, 0.0, levels, c.sample), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelsTest, ::testing::ValuesIn(levelsCases));

enum class Side { Black, White, Undefined };

struct ThresholdCase {
    StretchFunction function;
    // Serves as both black and white.
    double level;
    int32_t depth;
    double sample;
    Side side;
};

void PrintTo(const ThresholdCase& c, std::ostream* out)
{
    *out << "function " << static_cast<int>(c.function) << ", levels at " << c.level << ", depth " << c.depth
         << ", sample " << c.sample;
}

// A float near 0.1 is slightly larger than the double 0.1, so comparing without rounding the value
// would put 0.1 on the black side. -1e-300 rounds to zero as a float, while -1e-30 is still
// representable and stays below. For Log, 99 gives about 1.996, just under the level 2.
const ThresholdCase thresholdCases[] = {
    {StretchFunction::Linear, 5, 8, 4.999, Side::Black},
    {StretchFunction::Linear, 5, 8, 5, Side::White},
    {StretchFunction::Linear, 5, 16, 1e300, Side::White},
    {StretchFunction::Linear, 0, 8, -0.0, Side::White},
    {StretchFunction::Linear, 0, 8, -1e-30, Side::Black},
    // The level is held as a float: a value that rounds to it is at it.
    {StretchFunction::Linear, 0, 8, -1e-300, Side::White},
    {StretchFunction::Linear, 0.1, 8, 0.1, Side::White},
    {StretchFunction::Linear, 0.1, 8, 0.0999999, Side::Black},
    {StretchFunction::Linear, 5, 8, nan, Side::Undefined},
    {StretchFunction::Log, 2, 16, 99, Side::Black},
    {StretchFunction::Log, 2, 16, 100, Side::White},
    {StretchFunction::Log, 2, 16, 0, Side::Undefined},
};

class ThresholdTest : public ::testing::TestWithParam<ThresholdCase> {};

// Equal levels leave no width to divide by, so the mapping becomes a step: below the level the
// output is under 0, at or above it the output exceeds the maximum.
TEST_P(ThresholdTest, EqualLevelsPutEachDefinedValueBeyondOneEnd)
{
    const ThresholdCase& c = GetParam();
    const double largest = largestOutput(c.depth);

    const double value = stretchOne(c.function, 0.0, LevelMap::forLevels(c.level, c.level, largest), c.sample);
    switch (c.side) {
    case Side::Black:
        EXPECT_LT(value, 0.0);
        break;
    case Side::White:
        EXPECT_GT(value, largest);
        // Infinity would pass the comparison above, so finiteness is checked separately.
        EXPECT_TRUE(std::isfinite(value)) << value;
        break;
    case Side::Undefined:
        expectSameValue(value, c.function == StretchFunction::Linear ? nan : undefined);
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ThresholdTest, ::testing::ValuesIn(thresholdCases));

// Each function's inverse gives back the sample + a that its value came
// from, which carrying levels from one function to another relies on.
TEST(StretchTableTest, EachInverseUndoesItsFunction)
{
    for (const StretchFunctionRow& function : stretchFunctions) {
        // These are values of sample + a. All exceed 1, since SqrtLog and LogLog are undefined at
        // 1 and below.
        for (double t : {1.5, 10.0, 123.25, 1e6}) {
            SCOPED_TRACE(::testing::Message() << function.label << " at " << t);
            // A nonzero a shows whether the inverse takes it off again: forgetting it would shift
            // the answer by 0.5, far beyond the tolerance.
            const double a = function.takesA ? 0.5 : 0.0;
            double value = t - a;
            function.forward(&value, 1, a, LevelMap::identity(), undefined);
            // The domain is asked about sample + a, not about the sample alone.
            ASSERT_TRUE(function.domain.contains(t));
            // The tolerance is relative to t, as rounding errors grow with the value: 0.001 at
            // 1e6, but 1.5e-9 at 1.5.
            EXPECT_NEAR(sampleAtLevel(function, a, value), t - a, 1e-9 * t);
        }
    }
}

}  // namespace
