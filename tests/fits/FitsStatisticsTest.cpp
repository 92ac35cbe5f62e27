// The histogram pass: bins, mean and standard deviation over the defined
// samples, derived levels and their carrying over, and the pixel readout.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cmath>
#include <limits>
#include <numeric>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "FakeHost.h"
#include "FitsFixture.h"
#include "FitsImage.h"
#include "SampleFiles.h"
#include "Stretch.h"

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// NaN stands for no value at all, and only NaN matches it.
void expectSameValue(double actual, double expected, double tolerance = 0.0)
{
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << actual;
    else
        EXPECT_NEAR(actual, expected, tolerance);
}

std::vector<std::pair<int32_t, int32_t>> progressCalls;

void recordProgress(int32_t row, int32_t rows)
{
    progressCalls.emplace_back(row, rows);
}

class StatisticsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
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
        ASSERT_TRUE(image.open(path.c_str(), &host));
        ASSERT_EQ(image.loadPlane(0, 1), 0);
    }

    void loadSample(void (*write)(const std::string&))
    {
        const std::string path = dir.file("sample.fits");
        write(path);
        ASSERT_TRUE(image.open(path.c_str(), &host));
        ASSERT_EQ(image.loadPlane(0, 1), 0);
    }

    std::vector<double> binsInUse() const
    {
        return std::vector<double>(histogram.bins.begin(), histogram.bins.begin() + histogram.binCount);
    }

    TempDir dir;
    FakeHost host;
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
    EXPECT_EQ(histogram.definedCount, 6);
    EXPECT_TRUE(histogram.rawCounts);
    EXPECT_FALSE(histogram.displayReady);
    EXPECT_EQ(progressCalls, (std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {1, 2}}));
}

struct TypeRangeCase {
    const char* name;
    int bitpix;
    std::vector<double> values;
    int32_t binCount;
    std::vector<double> expectedBins;
    StretchFunction function = StretchFunction::Linear;
    double a = 0.0;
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
    // 1e308 lies further from the low end than the largest double, at
    // 50 * (1 + 1e308 / DBL_MAX) = 77.8 bin widths.
    {"DistanceBeyondTheLargestDouble", -64, {0, 1e308}, 100, [] {
         std::vector<double> bins(100);
         bins[50] = 1;
         bins[78] = 1;
         return bins;
     }()},
    // log10(0 + 0.01) = -2 lies below the type's low end and has no bin;
    // log10(1.01) is in bin 0, log10(100.01) and log10(255.01) in bin 2.
    {"BelowTheLowEndInNoBin", 8, {0, 1, 100, 255}, 255, [] {
         std::vector<double> bins(255);
         bins[0] = 1;
         bins[2] = 2;
         return bins;
     }(), StretchFunction::Log, 0.01},
};

class TypeRangeTest : public StatisticsTest, public ::testing::WithParamInterface<TypeRangeCase> {};

TEST_P(TypeRangeTest, HistogramSpansTheSampleType)
{
    const TypeRangeCase& c = GetParam();
    loadImage(c.bitpix, {static_cast<long>(c.values.size()), 1}, c.values);
    image.stretchFunction = c.function;
    image.stretchA = c.a;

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
    std::vector<double> contributions;  // the defined values, which alone count
    std::vector<double> expectedBins;   // 4 bins over the stretched data range
};

void PrintTo(const CountingCase& c, std::ostream* out)
{
    *out << c.name;
}

const CountingCase countingCases[] = {
    // The BLANK sample is undefined: range 4..8, and no bin for it.
    {"BlankLeftOut", 16, {"BLANK   = 5"}, {5, 4, 6, 8}, StretchFunction::Linear, {4, 6, 8}, {1, 0, 1, 0}},
    {"NaNLeftOutWithLinear", -32, {}, {nan, 1, 10, 100}, StretchFunction::Linear, {1, 10, 100}, {2, 0, 0, 0}},
    {"NaNLeftOutUnderLog", -32, {}, {nan, 1, 10, 100}, StretchFunction::Log, {0, 1, 2}, {1, 0, 1, 0}},
    // log is undefined at -5 and 0: range 1..2.
    {"UndefinedResultsLeftOut", -32, {}, {-5, 0, 10, 100}, StretchFunction::Log, {1, 2}, {1, 0, 0, 0}},
};
class CountingTest : public StatisticsTest, public ::testing::WithParamInterface<CountingCase> {};

TEST_P(CountingTest, MeanDeviationAndBinsCountOnlyDefinedSamples)
{
    const CountingCase& c = GetParam();
    loadImage(c.bitpix, {2, 2}, c.values, c.cards);
    image.stretchFunction = c.function;

    image.computeHistogram(histogram, 4, {true, true, false, true}, dataRange, nullptr);

    const double defined = static_cast<double>(c.contributions.size());
    double mean = 0.0;
    for (double v : c.contributions)
        mean += v / defined;
    double variance = 0.0;
    for (double v : c.contributions)
        variance += (mean - v) * (mean - v) / defined;
    EXPECT_DOUBLE_EQ(histogram.mean, mean);
    EXPECT_DOUBLE_EQ(histogram.stdDev, std::sqrt(variance));
    EXPECT_EQ(histogram.definedCount, static_cast<int64_t>(c.contributions.size()));
    EXPECT_EQ(binsInUse(), c.expectedBins);
}

INSTANTIATE_TEST_SUITE_P(Planes, CountingTest, ::testing::ValuesIn(countingCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct LevelsCase {
    const char* name;
    std::vector<double> values;  // a 2 x 2 plane
    StretchFunction levelsFunction;
    double levelsA;
    StretchFunction function;
    double a;
    double black, white;
    bool firstLevels;
    double expectedBlack, expectedWhite;
};

void PrintTo(const LevelsCase& c, std::ostream* out)
{
    *out << c.name;
}

const std::vector<double> decades = {1, 10, 100, 1000};
// For {0, 10, 10, 10} and {0, 0, 0, 10}: mean 7.5 or 2.5, deviation sqrt(75 / 4).
const double deviation = std::sqrt(75.0 / 4.0);

const LevelsCase levelsCases[] = {
    {"FollowTheChangeOfFunction", decades, StretchFunction::Log, 0, StretchFunction::Sqrt, 0, 1, 2, false,
     std::sqrt(10.0), 10.0},
    // The levels' samples are 10 - 1 and 100 - 1.
    {"SubtractTheAOfTheLevels", decades, StretchFunction::Log, 1, StretchFunction::Sqrt, 1, 1, 2, false,
     std::sqrt(10.0), 10.0},
    {"FollowAChangeOfA", decades, StretchFunction::Log, 0, StretchFunction::Log, 10, 1, 2, false, std::log10(20.0),
     std::log10(110.0)},
    // Linear levels are samples, whatever a is.
    {"LinearLevelsIgnoreA", decades, StretchFunction::Linear, 5, StretchFunction::Log, 5, 5, 95, false, 1, 2},
    // -5 has no logarithm: that level becomes 0, and the other one follows.
    {"UndefinedUnderTheNewFunctionBecomesZero", decades, StretchFunction::Linear, 0, StretchFunction::Log, 0, -5,
     100, false, 0.0, 2.0},
    // Both without a logarithm: 0 and 0.
    {"BothUndefinedBecomeZero", decades, StretchFunction::Linear, 0, StretchFunction::Log, 0, -5, -1, false, 0.0,
     0.0},
    // 0 above the white level's log10(0.9): the pair crosses and resets to
    // log10 of the samples' mean -/+ deviation, 1.5 -/+ sqrt(1.25).
    {"UndefinedAboveTheOtherLevelReset", decades, StretchFunction::Linear, 0, StretchFunction::Log, 0, -5, 0.9,
     false, 1.5 - std::sqrt(1.25), 1.5 + std::sqrt(1.25)},
    // As a plane without defined samples leaves them.
    {"LevelsWithoutValueReset", {0, 10, 10, 10}, StretchFunction::Linear, 0, StretchFunction::Linear, 0, nan, nan,
     false, 7.5 - deviation, 10.0},
    {"InvertedLevelsResetAndClampToHigh", {0, 10, 10, 10}, StretchFunction::Linear, 0, StretchFunction::Linear, 0, 5,
     1, false, 7.5 - deviation, 10.0},
    {"FirstLevelsResetAndClampToLow", {0, 0, 0, 10}, StretchFunction::Linear, 0, StretchFunction::Linear, 0, 2, 3,
     true, 0.0, 2.5 + deviation},
};

class LevelsTest : public StatisticsTest, public ::testing::WithParamInterface<LevelsCase> {};

TEST_P(LevelsTest, LevelsComeFromTheOldLevelsOrMeanAndDeviation)
{
    const LevelsCase& c = GetParam();
    loadImage(-64, {2, 2}, c.values);
    histogram.levelsFunction = c.levelsFunction;
    histogram.levelsA = c.levelsA;
    histogram.blackLevel = c.black;
    histogram.whiteLevel = c.white;
    image.stretchFunction = c.function;
    image.stretchA = c.a;

    image.computeHistogram(histogram, 16, {true, true, c.firstLevels, true}, dataRange, nullptr);

    EXPECT_DOUBLE_EQ(histogram.blackLevel, c.expectedBlack);
    EXPECT_DOUBLE_EQ(histogram.whiteLevel, c.expectedWhite);
    EXPECT_EQ(histogram.levelsFunction, c.function);
    EXPECT_EQ(histogram.levelsA, c.a);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelsTest, ::testing::ValuesIn(levelsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatisticsTest, PassesWithTheSameFunctionAndAMoveNoLevel)
{
    // As when the same a is typed again, or another plane is chosen.
    loadImage(-64, {2, 2}, decades);
    image.stretchFunction = StretchFunction::Log;
    image.stretchA = 2.5;
    histogram.levelsFunction = StretchFunction::Log;
    histogram.levelsA = 2.5;
    histogram.blackLevel = 2.03;
    histogram.whiteLevel = 2.9;

    for (int pass = 0; pass < 3; ++pass) {
        image.computeHistogram(histogram, 16, {true, true, false, true}, dataRange, nullptr);
        EXPECT_EQ(histogram.blackLevel, 2.03) << "pass " << pass;
        EXPECT_EQ(histogram.whiteLevel, 2.9) << "pass " << pass;
    }
}

// The mean and population deviation of a list of values, and how many
// of them lie below high minus half a bin width (the others have no bin).
struct Expected {
    int64_t count = 0;
    double mean = nan;
    double stdDev = nan;
    double binned = 0;
};

Expected describe(const std::vector<double>& values, double high, double binWidth)
{
    Expected e;
    e.count = static_cast<int64_t>(values.size());
    if (values.empty())
        return e;
    double sum = 0.0;
    for (double v : values)
        sum += v;
    e.mean = sum / static_cast<double>(values.size());
    double squares = 0.0;
    for (double v : values) {
        squares += (v - e.mean) * (v - e.mean);
        if (v < high - binWidth / 2)
            ++e.binned;
    }
    e.stdDev = std::sqrt(squares / static_cast<double>(values.size()));
    return e;
}

struct SamplePlaneCase {
    const char* name;
    void (*write)(const std::string&);
    StretchFunction function;
    std::vector<double> definedValues;  // the stretched values of the defined samples
    double low, high;                   // NaN when there are none
    int32_t binCount;
};

void PrintTo(const SamplePlaneCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<double> mosaicValues()
{
    std::vector<double> values;
    for (long y = 0; y < samples::mosaicHeight; ++y)
        for (long x = samples::mosaicBorderColumns; x < samples::mosaicWidth; ++x)
            values.push_back(samples::mosaicSky + static_cast<double>(x - samples::mosaicBorderColumns + y));
    return values;
}

// The ramp - 1536 of the rows 0..46 without the BLANK pixels (7, 3) and (8, 3).
std::vector<double> blankSampleValues()
{
    std::vector<double> values;
    for (long i = 0; i < samples::rampWidth * (samples::rampHeight - 1); ++i)
        if (i != 3 * samples::rampWidth + 7 && i != 3 * samples::rampWidth + 8)
            values.push_back(static_cast<double>(i) - 1536.0);
    return values;
}

const SamplePlaneCase samplePlaneCases[] = {
    // Bins of width 1 over 1000..1068: only the value 1068 has none.
    {"MosaicNaNBorder", samples::writeMosaicNanBorder, StretchFunction::Linear, mosaicValues(), 1000, 1068, 68},
    {"BlankInt16", samples::writeInt16WithBlank, StretchFunction::Linear, blankSampleValues(), -1536, 1471, 3007},
    // One value: no width to bin it by.
    {"ConstantPlane", samples::writeConstant, StretchFunction::Linear, std::vector<double>(16 * 12, 1234.0), 1234,
     1234, 64},
    {"AllNaNPlane", samples::writeAllNan, StretchFunction::Linear, {}, nan, nan, 64},
    {"AllNaNPlaneUnderLog", samples::writeAllNan, StretchFunction::Log, {}, nan, nan, 64},
};

class SamplePlaneTest : public StatisticsTest, public ::testing::WithParamInterface<SamplePlaneCase> {};

TEST_P(SamplePlaneTest, StatisticsAndDefaultLevelsDescribeTheDefinedSamples)
{
    const SamplePlaneCase& c = GetParam();
    loadSample(c.write);
    image.stretchFunction = c.function;
    // What an earlier plane left.
    histogram.mean = histogram.stdDev = histogram.blackLevel = histogram.whiteLevel = 5;
    histogram.bins.assign(static_cast<size_t>(c.binCount), 7.0);

    image.computeHistogram(histogram, c.binCount, {true, true, true, true}, dataRange, nullptr);

    const Expected e = describe(c.definedValues, c.high, (c.high - c.low) / c.binCount);
    double low = 0.0;
    double high = 0.0;
    image.dataRange(low, high);
    expectSameValue(low, c.low);
    expectSameValue(high, c.high);
    EXPECT_EQ(image.definedSampleCount(), e.count);
    EXPECT_EQ(histogram.definedCount, e.count);
    expectSameValue(histogram.mean, e.mean, 1e-9);
    expectSameValue(histogram.stdDev, e.stdDev, 1e-9);
    // Mean -/+ deviation lies within the range for each of these planes.
    expectSameValue(histogram.blackLevel, e.mean - e.stdDev, 1e-9);
    expectSameValue(histogram.whiteLevel, e.mean + e.stdDev, 1e-9);
    const std::vector<double> bins = binsInUse();
    EXPECT_EQ(std::accumulate(bins.begin(), bins.end(), 0.0), e.binned);
    EXPECT_TRUE(histogram.rawCounts);
}

INSTANTIATE_TEST_SUITE_P(Samples, SamplePlaneTest, ::testing::ValuesIn(samplePlaneCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Planes whose defined samples are all one value, which need a stretch
// with a = 2 to be defined under every function.
struct FlatCase {
    const char* name;
    int bitpix;
    std::vector<long> axes;
    std::vector<double> values;
    std::vector<std::string> cards;
    double sample;
    int64_t defined;
};

const FlatCase flatCases[] = {
    {"Integers", 16, {3, 2}, std::vector<double>(6, 7), {}, 7, 6},
    {"FractionsBesideANaN", -32, {3, 3}, {0.3, 0.3, 0.3, 0.3, nan, 0.3, 0.3, 0.3, 0.3}, {}, 0.3f, 8},
    {"IntegersBesideABlank", 16, {4, 1}, {1234, -1, 1234, 1234}, {"BLANK   = -1"}, 1234, 3},
    {"OneDefinedSample", -64, {3, 1}, {nan, 0.7, nan}, {}, 0.7, 1},
};

class FlatPlaneTest : public StatisticsTest, public ::testing::WithParamInterface<FlatCase> {};

TEST_P(FlatPlaneTest, DeviationIsZeroAndEqualLevelsGiveOnePictureUnderEveryFunction)
{
    const FlatCase& c = GetParam();
    loadImage(c.bitpix, c.axes, c.values, c.cards);
    const int64_t defined = c.defined;
    for (const StretchFunctionRow& function : stretchFunctions) {
        SCOPED_TRACE(function.label);
        image.stretchFunction = function.id;
        image.stretchA = 2.0;
        double stretched = c.sample;
        Stretch(function, image.stretchA, LevelMap::identity(), nan).apply(&stretched, 1);
        ASSERT_TRUE(std::isfinite(stretched));

        image.computeHistogram(histogram, 8, {true, true, true, true}, dataRange, nullptr);
        EXPECT_EQ(histogram.definedCount, defined);
        EXPECT_EQ(histogram.mean, stretched);
        EXPECT_EQ(histogram.stdDev, 0.0);
        EXPECT_EQ(histogram.blackLevel, stretched);
        EXPECT_EQ(histogram.whiteLevel, stretched);

        // The levels as the dialog's edits hold them, as floats: every
        // defined pixel is at the level, so white.
        image.blackLevel = image.whiteLevel = static_cast<float>(histogram.mean);
        const int32_t width = static_cast<int32_t>(c.axes[0]);
        const int32_t height = static_cast<int32_t>(c.axes[1]);
        std::vector<uint8_t> picture(static_cast<size_t>(4 * width * height));
        Histogram nothingPending;
        image.renderPreview({picture.data(), width, height, 4 * width}, false, false, false, nullptr,
                            nothingPending);
        int64_t white = 0;
        for (size_t i = 0; i < picture.size(); i += 4)
            white += picture[i] == 255 && picture[i + 1] == 255 && picture[i + 2] == 255;
        EXPECT_EQ(white, defined);
    }
}

INSTANTIATE_TEST_SUITE_P(Planes, FlatPlaneTest, ::testing::ValuesIn(flatCases),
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
