// The histogram view: the display pass on linear and logarithmic axes, the
// lines of the pane, the y-axis choice and its memory from one dialog to
// the next, and the pass the dialog runs.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

#include "DialogBarrier.h"
#include "DialogFixture.h"
#include "DialogState.h"
#include "HistogramView.h"
#include "ImportDialog.h"
#include "NumberText.h"
#include "ModuleDialogs.h"

namespace {

constexpr double minusInfinity = -std::numeric_limits<double>::infinity();

constexpr int32_t axisLabel = importItem::histogramAxisLabel;
constexpr int32_t progressStrip = importItem::progressStrip;
constexpr int32_t linearRadio = importItem::linearAxis;
constexpr int32_t logarithmicRadio = importItem::logarithmicAxis;

// The example pane is 98 pixels high.
constexpr int32_t paneHeight = 98;

Histogram counted(const std::vector<double>& counts)
{
    Histogram histogram;
    histogram.bins = counts;
    histogram.binCount = static_cast<int32_t>(counts.size());
    histogram.rawCounts = true;
    return histogram;
}

struct Line {
    int32_t fromX, fromY, toX, toY;
    bool operator==(const Line& other) const
    {
        return fromX == other.fromX && fromY == other.fromY && toX == other.toX && toY == other.toY;
    }
};

void PrintTo(const Line& line, std::ostream* out)
{
    *out << "(" << line.fromX << ", " << line.fromY << ") to (" << line.toX << ", " << line.toY << ")";
}

std::vector<Line> linesOf(const Histogram& histogram, const LumoRect& bounds)
{
    std::vector<Line> lines;
    traceHistogram(histogram, bounds,
                   [&](const LumoPoint& from, const LumoPoint& to) { lines.push_back({from.x, from.y, to.x, to.y}); });
    return lines;
}

const HistogramOptions linearAxis{true, false};
const HistogramOptions logarithmicAxis{true, true};

// The axis type changes: the bins hold the other type's heights.
void switchAxis(Histogram& histogram, const HistogramOptions& options, int32_t height = paneHeight)
{
    histogram.displayReady = false;
    scaleHistogram(histogram, options, 263, height);
}

struct PeakCase {
    double peak;
    int32_t decades;
    double logarithmicTop;  // the highest of 1, 2, ... 10 times a power of ten up to the peak
    double linearTop;       // the highest whole interval up to the peak
};

void PrintTo(const PeakCase& c, std::ostream* out)
{
    *out << c.peak;
}

class PeakTest : public ::testing::TestWithParam<PeakCase> {};

TEST_P(PeakTest, PeakFillsThePaneAndTheAxisEndsAtTheHighestRoundCountBelowIt)
{
    const PeakCase& c = GetParam();
    for (const HistogramOptions& options : {linearAxis, logarithmicAxis}) {
        SCOPED_TRACE(options.logScale ? "logarithmic" : "linear");
        Histogram histogram = counted({1, c.peak, 0});
        scaleHistogram(histogram, options, 263, paneHeight);
        EXPECT_EQ(histogram.decades, c.decades);
        EXPECT_EQ(histogram.peakBin, 1);
        // A single count has no logarithmic height.
        EXPECT_DOUBLE_EQ(histogram.bins[1], options.logScale && c.peak == 1 ? 0.0 : paneHeight);
        const double top = options.logScale ? c.logarithmicTop : c.linearTop;
        EXPECT_EQ(axisLabelValue(histogram), top);
        // The top tick stands where a bar of its count stands.
        const double topHeight = options.logScale ? std::log10(top) * histogram.yScale : top * histogram.yScale;
        EXPECT_EQ(histogram.ticks.back(), roundHalfUp(topHeight));
    }
}

INSTANTIATE_TEST_SUITE_P(Peaks, PeakTest,
                         ::testing::Values(PeakCase{1, 1, 1, 1}, PeakCase{9, 1, 9, 9}, PeakCase{10, 2, 10, 10},
                                           PeakCase{11, 2, 10, 10}, PeakCase{999, 3, 900, 900},
                                           PeakCase{1000, 4, 1000, 1000}, PeakCase{1099, 4, 1000, 1000},
                                           PeakCase{4321, 4, 4000, 4000}, PeakCase{100000, 6, 1e5, 1e5}));

TEST(ScaleHistogramTest, LinearBarsReachTheTicksOfTheirCounts)
{
    Histogram histogram = counted({1099, 1000, 200, 0, 1});
    scaleHistogram(histogram, linearAxis, 263, paneHeight);

    // Intervals of 200 counts up to 1000, on the scale that puts 1099 at 98 pixels.
    EXPECT_EQ(histogram.ticks, (std::vector<int32_t>{0, 18, 36, 54, 71, 89}));
    EXPECT_EQ(histogram.tickCount, 6);
    const double scale = 98.0 / 1099.0;
    EXPECT_DOUBLE_EQ(histogram.yScale, scale);
    EXPECT_DOUBLE_EQ(histogram.bins[0], 98.0);
    EXPECT_EQ(roundHalfUp(histogram.bins[1]), histogram.ticks[5]);
    EXPECT_EQ(roundHalfUp(histogram.bins[2]), histogram.ticks[1]);
    EXPECT_EQ(histogram.bins[3], 0.0);
    EXPECT_DOUBLE_EQ(histogram.bins[4], scale);
    EXPECT_TRUE(histogram.displayReady);
    EXPECT_FALSE(histogram.rawCounts);
}

TEST(ScaleHistogramTest, LinearTicksAreFiveToTenIntervalsOfWholeCounts)
{
    const struct {
        double peak;
        size_t ticks;
    } cases[] = {{1000, 6}, {4321, 9}, {6000, 7}, {9999, 10}, {3, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.peak);
        Histogram histogram = counted({c.peak});
        scaleHistogram(histogram, linearAxis, 263, paneHeight);
        EXPECT_EQ(histogram.ticks.size(), c.ticks);
        EXPECT_EQ(histogram.ticks.front(), 0);
        EXPECT_LE(histogram.ticks.back(), paneHeight);
    }
}

TEST(ScaleHistogramTest, LogarithmicBarsReachTheTicksOfTheirCounts)
{
    Histogram histogram = counted({4321, 100, 0, 1, 10});
    scaleHistogram(histogram, logarithmicAxis, 263, paneHeight);

    // The peak's 3.64 decades take the 98 pixels: 26.96 pixels a decade.
    const double scale = 98.0 / std::log10(4321.0);
    EXPECT_DOUBLE_EQ(histogram.yScale, scale);
    EXPECT_DOUBLE_EQ(histogram.bins[0], 98.0);
    EXPECT_DOUBLE_EQ(histogram.bins[1], 2 * scale);
    EXPECT_EQ(histogram.bins[2], minusInfinity);
    // A bin counted once has no height.
    EXPECT_EQ(histogram.bins[3], 0.0);
    EXPECT_DOUBLE_EQ(histogram.bins[4], scale);

    // Ticks at 1, 2, ... 10 times each power of ten up to 4000:
    // 26.96 * 0.301 = 8.1 rounds to 8.
    ASSERT_EQ(histogram.tickCount, 34);
    EXPECT_EQ(histogram.ticks[0], 0);
    EXPECT_EQ(histogram.ticks[1], 8);
    EXPECT_EQ(histogram.ticks[9], 27);
    EXPECT_EQ(histogram.ticks[10], 27);
    EXPECT_EQ(histogram.ticks[11], 35);
    EXPECT_EQ(histogram.ticks[33], 97);
    // 10 and 100 counts stand at the ticks of 10 and 100.
    EXPECT_EQ(roundHalfUp(histogram.bins[4]), histogram.ticks[10]);
    EXPECT_EQ(roundHalfUp(histogram.bins[1]), histogram.ticks[20]);
}

TEST(ScaleHistogramTest, SwitchingAxesRestoresTheHeightsWithoutAPass)
{
    const std::vector<double> counts = {4321, 100, 0, 1, 57};
    for (const HistogramOptions& first : {linearAxis, logarithmicAxis}) {
        const HistogramOptions& second = first.logScale ? linearAxis : logarithmicAxis;
        Histogram direct = counted(counts);
        scaleHistogram(direct, first, 263, paneHeight);

        Histogram switched = counted(counts);
        scaleHistogram(switched, first, 263, paneHeight);
        switchAxis(switched, second);
        switchAxis(switched, first);
        for (size_t i = 0; i < counts.size(); ++i) {
            if (std::isinf(direct.bins[i]))
                EXPECT_EQ(switched.bins[i], direct.bins[i]) << i;
            else
                EXPECT_NEAR(switched.bins[i], direct.bins[i], 1e-9) << "bin " << i << ", log " << first.logScale;
        }
        EXPECT_EQ(switched.ticks, direct.ticks);
    }
}

TEST(ScaleHistogramTest, DecadesSurviveTheWayBackFromLogarithmic)
{
    // In a pane 72 pixels high, 10^(log10(1e7) * s / s) comes back as
    // 9999999.99999998: still a peak of eight digits.
    Histogram histogram = counted({1e7, 5});
    scaleHistogram(histogram, logarithmicAxis, 263, 72);
    switchAxis(histogram, linearAxis, 72);
    EXPECT_EQ(histogram.decades, 8);
}

TEST(ScaleHistogramTest, WithoutCountsThereAreNoTicksAndTheScaleStaysFinite)
{
    for (const HistogramOptions& options : {linearAxis, logarithmicAxis}) {
        SCOPED_TRACE(options.logScale);
        Histogram histogram = counted({0, 0, 0});
        scaleHistogram(histogram, options, 263, paneHeight);
        EXPECT_EQ(histogram.decades, 0);
        EXPECT_EQ(histogram.tickCount, 0);
        EXPECT_EQ(histogram.yScale, 1.0);
        EXPECT_EQ(axisLabelValue(histogram), 0.0);

        switchAxis(histogram, options.logScale ? linearAxis : logarithmicAxis);
        EXPECT_EQ(histogram.yScale, 1.0);
        for (double bin : histogram.bins)
            EXPECT_FALSE(std::isnan(bin));
        // Only the two axes, the y axis over the whole height.
        const LumoRect bounds = {0, 0, 263, paneHeight};
        const std::vector<Line> lines = linesOf(histogram, bounds);
        EXPECT_EQ(lines, (std::vector<Line>{{5, 0, 5, paneHeight}, {5, paneHeight - 1, 263, paneHeight - 1}}));
    }
}

TEST(ScaleHistogramTest, LogarithmicPeakOfOneCountHasNoHeight)
{
    // log10(1) = 0: the bars stand at the foot of a decade from 1 to 10.
    Histogram histogram = counted({1, 0, 1});
    scaleHistogram(histogram, logarithmicAxis, 263, paneHeight);
    EXPECT_EQ(histogram.decades, 1);
    EXPECT_EQ(histogram.bins, (std::vector<double>{0, minusInfinity, 0}));

    switchAxis(histogram, linearAxis);
    EXPECT_EQ(histogram.bins, (std::vector<double>{98, 0, 98}));
}

TEST(HistogramBinCountTest, OneBinPerColumnRightOfTheAxis)
{
    EXPECT_EQ(histogramBinCount(263), 258);
    EXPECT_EQ(histogramBinCount(-263), 258);
}

TEST(TraceHistogramTest, AxesTicksAndBarsOfAtLeastOnePixel)
{
    Histogram histogram;
    histogram.bins = {3.5, 0.4, minusInfinity, 2.0, 9.0};
    histogram.binCount = 4;
    histogram.ticks = {0, 10};
    histogram.tickCount = 2;
    const LumoRect bounds = {0, 0, 20, 50};

    const std::vector<Line> expected = {
        {5, 40, 5, 50},   // y axis up to the top tick
        {5, 49, 20, 49},  // x axis
        {0, 50, 5, 50},   // ticks
        {0, 40, 5, 40},
        {5, 50, 5, 46},  // 3.5 rounds up to 4
        {8, 50, 8, 48},  // 0.4 and the empty bin draw nothing; the fifth bin is not in use
    };
    EXPECT_EQ(linesOf(histogram, bounds), expected);
}

class HistogramViewTest : public DialogTest {
protected:
    void openRamp() { openFile({{16, {50, 40}, ramp(2000)}}); }
    Histogram& histogram() { return *dialogState::histogram; }
};

TEST_F(HistogramViewTest, FirstPassFillsThePaneOfTheDialog)
{
    openRamp();
    runInit([&] {

        // One bin per pixel right of the y axis, 5 pixels in: 397 in the
        // template's pane of 402 x 153.
        EXPECT_EQ(histogram().binCount, item(histogramPaneItem).width() - 5);
        EXPECT_TRUE(histogram().displayReady);
        EXPECT_TRUE(dialogState::histogramOptions.logScale);
        EXPECT_FALSE(item(progressStrip).shown);
        // 2000 samples in 397 bins: 5 or 6 in each, so one decade, and the
        // axis up to the peak of 6.
        EXPECT_EQ(histogram().decades, 1);
        EXPECT_EQ(item(axisLabel).floatToText(), guarded<&formatScaleLabel>);
        EXPECT_EQ(shownText(axisLabel), "6e+00");
        EXPECT_EQ(item(axisLabel).justify, lumoJustifyLeft);

        const DrawnItem drawn = draw(histogramPaneItem);
        EXPECT_EQ(drawn.clears, 1);
        int bars = 0;
        for (int32_t bin = 0; bin < histogram().binCount; ++bin)
            bars += roundHalfUp(histogram().bins[static_cast<size_t>(bin)]) >= 1.0 ? 1 : 0;
        EXPECT_EQ(drawn.lines, 2 + histogram().tickCount + bars);
    });
}

TEST_F(HistogramViewTest, PlaneWithoutADefinedSampleShowsAnEmptyHistogram)
{
    openFile({{-32, {8, 4}, std::vector<double>(32, std::numeric_limits<double>::quiet_NaN())}});
    runInit([&] {
        for (int32_t radio : {logarithmicRadio, linearRadio}) {
            SCOPED_TRACE(radio);
            click(radio);
            EXPECT_EQ(shownText(axisLabel), "");
            EXPECT_EQ(histogram().tickCount, 0);
            // The two axes only.
            EXPECT_EQ(draw(histogramPaneItem).lines, 2);
        }
    });
}

TEST_F(HistogramViewTest, AxisChoiceIsKeptForTheNextDialog)
{
    openRamp();
    runInit([&] {
        EXPECT_FALSE(item(linearRadio).checked);
        EXPECT_TRUE(item(logarithmicRadio).checked);
        const int redraws = histogramRedraws();

        click(linearRadio);
        EXPECT_EQ(choices.histogramLinear, 1);
        EXPECT_FALSE(dialogState::histogramOptions.logScale);
        // 5 or 6 samples in each of 397 bins: ticks at 0 to 6 counts, the
        // last at the pane's top.
        const int32_t mostInABin = (2000 + histogram().binCount - 1) / histogram().binCount;
        EXPECT_EQ(histogram().ticks.size(), static_cast<size_t>(mostInABin + 1));
        EXPECT_EQ(histogram().ticks.back(), item(histogramPaneItem).height());
        EXPECT_GT(histogramRedraws(), redraws);

        const int afterSwitch = histogramRedraws();
        click(linearRadio);
        EXPECT_EQ(histogramRedraws(), afterSwitch);
    });

    releaseDialogState();
    runInit([&] {
        EXPECT_TRUE(item(linearRadio).checked);
        EXPECT_FALSE(item(logarithmicRadio).checked);
        EXPECT_FALSE(dialogState::histogramOptions.logScale);
    });
}

TEST_F(HistogramViewTest, SwitchingTheAxisRunsNoPass)
{
    openRamp();
    runInit([&] {
        const double mean = histogram().mean;
        dialogState::histogram->mean = mean + 1.0;  // a pass would set it again

        click(linearRadio);
        click(logarithmicRadio);
        EXPECT_EQ(histogram().mean, mean + 1.0);
    });
}

}  // namespace
