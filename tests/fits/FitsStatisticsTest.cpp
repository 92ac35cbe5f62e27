// The histogram pass: bins, mean and standard deviation, derived levels,
// and the pixel readout.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "FakeHost.h"
#include "FitsFixture.h"
#include "FitsFormatPlugin.h"
#include "FitsImage.h"

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

std::vector<std::pair<int32_t, int32_t>> progressCalls;

void recordProgress(int32_t row, int32_t rows)
{
    progressCalls.emplace_back(row, rows);
}

class StatisticsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.attach(plugin);
        progressCalls.clear();
    }

    void loadImage(int bitpix, const std::vector<long>& axes, const std::vector<double>& values,
                   const std::vector<std::string>& cards = {})
    {
        const std::string path = dir.file("statistics.fits");
        {
            FitsWriter writer(path);
            writer.image(bitpix, axes).pixels(values);
            for (const std::string& card : cards)
                writer.card(card);
        }
        ASSERT_TRUE(image.open(path.c_str(), &plugin));
        ASSERT_EQ(image.loadPlane(0, 1), 0);
    }

    std::vector<double> binsInUse() const
    {
        return std::vector<double>(histogram.bins.begin(), histogram.bins.begin() + histogram.binCount);
    }

    TempDir dir;
    FakeHost host;
    FitsFormatPlugin plugin;
    FitsImage image;
    Histogram histogram;
    HistogramRequest request{true, false, false, true};
    HistogramOptions dataRange{true, false};
    HistogramOptions typeRange{false, false};
};

TEST_F(StatisticsTest, BinsRoundHalfUpAndTheHighEndFallsOutside)
{
    // Range 0..10 in 10 bins of width 1.
    loadImage(-64, {3, 2}, {0, 0.4, 0.5, 9.4, 9.5, 10});

    image.computeHistogram(histogram, 10, request, dataRange, &recordProgress);

    EXPECT_EQ(histogram.low, 0.0);
    EXPECT_EQ(histogram.high, 10.0);
    EXPECT_EQ(binsInUse(), (std::vector<double>{2, 1, 0, 0, 0, 0, 0, 0, 0, 1}));
    EXPECT_DOUBLE_EQ(histogram.mean, (0 + 0.4 + 0.5 + 9.4 + 9.5 + 10) / 6);
    EXPECT_TRUE(histogram.rawCounts);
    EXPECT_FALSE(histogram.displayReady);
    EXPECT_EQ(progressCalls, (std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {1, 2}}));
}

TEST_F(StatisticsTest, ConstantPlaneChangesOnlyTheBinCount)
{
    loadImage(-32, {2, 2}, {7, 7, 7, 7});
    histogram.low = -1;
    histogram.high = -2;
    histogram.mean = 3;
    histogram.stdDev = 4;
    histogram.blackLevel = 5;
    histogram.whiteLevel = 6;
    histogram.displayReady = true;

    image.computeHistogram(histogram, 8, {true, true, true, true}, dataRange, nullptr);

    EXPECT_EQ(histogram.binCount, 8);
    EXPECT_GE(histogram.bins.size(), 8u);
    EXPECT_EQ(histogram.low, -1);
    EXPECT_EQ(histogram.high, -2);
    EXPECT_EQ(histogram.mean, 3);
    EXPECT_EQ(histogram.stdDev, 4);
    EXPECT_EQ(histogram.blackLevel, 5);
    EXPECT_EQ(histogram.whiteLevel, 6);
    EXPECT_TRUE(histogram.displayReady);
    EXPECT_FALSE(histogram.rawCounts);
}

struct TypeRangeCase {
    const char* name;
    int bitpix;
    std::vector<double> values;
    int32_t binCount;
    std::vector<double> expectedBins;
};

void PrintTo(const TypeRangeCase& c, std::ostream* out)
{
    *out << c.name;
}

const TypeRangeCase typeRangeCases[] = {
    // 0..255 in bins of width 2.5: 254 rounds up onto the high end.
    {"Bytes", 8, {0, 1, 2, 3, 5, 253, 254, 255}, 102, [] {
         std::vector<double> bins(102);
         bins[0] = 2;  // 0, 1
         bins[1] = 2;  // 2, 3
         bins[2] = 1;  // 5
         bins[101] = 1;  // 253
         return bins;
     }()},
    // The type's range is so wide that values near 0 share the middle bin.
    {"FloatsNearZero", -32, {0, 1e-3, -1e-3, 1}, 100, [] {
         std::vector<double> bins(100);
         bins[50] = 4;
         return bins;
     }()},
    // Wider than the largest double: the width stays finite and the
    // largest value lies beyond the last bin.
    {"DoublesNearZero", -64, {0, 1, -1, DBL_MAX}, 100, [] {
         std::vector<double> bins(100);
         bins[50] = 3;
         return bins;
     }()},
};

class TypeRangeTest : public StatisticsTest, public ::testing::WithParamInterface<TypeRangeCase> {};

TEST_P(TypeRangeTest, HistogramSpansTheSampleType)
{
    const TypeRangeCase& c = GetParam();
    loadImage(c.bitpix, {static_cast<long>(c.values.size()), 1}, c.values);

    image.computeHistogram(histogram, c.binCount, request, typeRange, nullptr);

    double lowest = 0.0;
    double highest = 0.0;
    image.typeRange(lowest, highest);
    EXPECT_EQ(histogram.low, lowest);
    EXPECT_EQ(histogram.high, highest);
    EXPECT_EQ(binsInUse(), c.expectedBins);
}

INSTANTIATE_TEST_SUITE_P(Types, TypeRangeTest, ::testing::ValuesIn(typeRangeCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct CountingCase {
    const char* name;
    int bitpix;
    std::vector<std::string> cards;
    std::vector<double> values;  // a 2 x 2 plane
    StretchFunction function;
    std::vector<double> contributions;  // the values that count in mean and deviation
    std::vector<double> expectedBins;   // 4 bins over the stretched data range
};

void PrintTo(const CountingCase& c, std::ostream* out)
{
    *out << c.name;
}

const CountingCase countingCases[] = {
    // Null flags are not consulted: the BLANK sample counts at its raw value.
    {"BlankAtItsRawValue", 16, {"BLANK   = 5"}, {5, 4, 6, 8}, StretchFunction::Linear, {5, 4, 6, 8}, {1, 1, 1, 0}},
    // NaN is no finite value, but still one of the N pixels.
    {"NaNLeftOutWithLinear", -32, {}, {nan, 1, 10, 100}, StretchFunction::Linear, {1, 10, 100}, {2, 0, 0, 0}},
    // Under log, NaN is undefined and so 0, which counts.
    {"NaNCountsAsZeroUnderLog", -32, {}, {nan, 1, 10, 100}, StretchFunction::Log, {0, 0, 1, 2}, {2, 0, 1, 0}},
};

class CountingTest : public StatisticsTest, public ::testing::WithParamInterface<CountingCase> {};

TEST_P(CountingTest, MeanDeviationAndBinsCountWhatTheStretchLeavesFinite)
{
    const CountingCase& c = GetParam();
    loadImage(c.bitpix, {2, 2}, c.values, c.cards);
    image.stretchFunction = c.function;

    image.computeHistogram(histogram, 4, {true, true, false, true}, dataRange, nullptr);

    const double pixels = 4.0;
    double mean = 0.0;
    for (double v : c.contributions)
        mean += v / pixels;
    double variance = 0.0;
    for (double v : c.contributions)
        variance += (mean - v) * (mean - v) / pixels;
    EXPECT_DOUBLE_EQ(histogram.mean, mean);
    EXPECT_DOUBLE_EQ(histogram.stdDev, std::sqrt(variance));
    EXPECT_EQ(binsInUse(), c.expectedBins);
}

INSTANTIATE_TEST_SUITE_P(Planes, CountingTest, ::testing::ValuesIn(countingCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct LevelsCase {
    const char* name;
    std::vector<double> values;  // a 2 x 2 plane
    StretchFunction levelsFunction, function;
    double black, white;
    bool firstLevels;
    double expectedBlack, expectedWhite;
};

void PrintTo(const LevelsCase& c, std::ostream* out)
{
    *out << c.name;
}

// For {0, 10, 10, 10} and {0, 0, 0, 10}: mean 7.5 or 2.5, deviation sqrt(75 / 4).
const double deviation = std::sqrt(75.0 / 4.0);

const LevelsCase levelsCases[] = {
    {"FollowTheChangeOfFunction", {1, 10, 100, 1000}, StretchFunction::Log, StretchFunction::Sqrt, 1, 2, false,
     std::sqrt(10.0), 10.0},
    {"InvertedLevelsResetAndClampToHigh", {0, 10, 10, 10}, StretchFunction::Linear, StretchFunction::Linear, 5, 1,
     false, 7.5 - deviation, 10.0},
    {"FirstLevelsResetAndClampToLow", {0, 0, 0, 10}, StretchFunction::Linear, StretchFunction::Linear, 2, 3, true, 0.0,
     2.5 + deviation},
};

class LevelsTest : public StatisticsTest, public ::testing::WithParamInterface<LevelsCase> {};

TEST_P(LevelsTest, LevelsComeFromTheOldLevelsOrMeanAndDeviation)
{
    const LevelsCase& c = GetParam();
    loadImage(-64, {2, 2}, c.values);
    histogram.levelsFunction = c.levelsFunction;
    histogram.blackLevel = c.black;
    histogram.whiteLevel = c.white;
    image.stretchFunction = c.function;

    image.computeHistogram(histogram, 16, {true, true, c.firstLevels, true}, dataRange, nullptr);

    EXPECT_DOUBLE_EQ(histogram.blackLevel, c.expectedBlack);
    EXPECT_DOUBLE_EQ(histogram.whiteLevel, c.expectedWhite);
    EXPECT_EQ(histogram.levelsFunction, c.function);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelsTest, ::testing::ValuesIn(levelsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatisticsTest, PixelValueReadsDisplayRowsTopDown)
{
    // FITS row r holds 10r and 10r + 1; row 1 has an undefined pixel.
    loadImage(-32, {2, 3}, {0, 1, nan, 11, 20, 21});

    EXPECT_EQ(image.pixelValue(0, 0), 20.0);
    EXPECT_EQ(image.pixelValue(1, 2), 1.0);
    EXPECT_TRUE(std::isnan(image.pixelValue(0, 1)));
    EXPECT_TRUE(std::isnan(image.pixelValue(2, 0)));
    EXPECT_TRUE(std::isnan(image.pixelValue(0, 3)));

    image.stretchFunction = StretchFunction::Log;
    EXPECT_DOUBLE_EQ(image.pixelValue(1, 1), std::log10(11.0));
    EXPECT_EQ(image.pixelValue(0, 2), 0.0);  // log(0) is undefined: 0
}

}  // namespace
