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

struct AxisTopCase {
    double peak;
    int32_t decades;
    double logarithmicTop;  // the power of ten above the peak
    double linearTop;       // the peak rounded up to one significant digit
};

void PrintTo(const AxisTopCase& c, std::ostream* out)
{
    *out << c.peak;
}

class AxisTopTest : public ::testing::TestWithParam<AxisTopCase> {};

TEST_P(AxisTopTest, LabelIsTheCountAtTheAxisTop)
{
    const AxisTopCase& c = GetParam();
    for (const HistogramOptions& options : {linearAxis, logarithmicAxis}) {
        SCOPED_TRACE(options.logScale ? "logarithmic" : "linear");
        Histogram histogram = counted({1, c.peak, 0});
        scaleHistogram(histogram, options, 263, paneHeight);
        EXPECT_EQ(histogram.decades, c.decades);
        EXPECT_EQ(axisLabelValue(histogram), options.logScale ? c.logarithmicTop : c.linearTop);
        EXPECT_EQ(histogram.peakBin, 1);
        // The axis top lies at the pane's full height, and so does its tick.
        EXPECT_EQ(histogram.ticks.back(), paneHeight);
    }
}

INSTANTIATE_TEST_SUITE_P(Peaks, AxisTopTest,
                         ::testing::Values(AxisTopCase{1, 1, 10, 1}, AxisTopCase{9, 1, 10, 9},
                                           AxisTopCase{10, 2, 100, 10}, AxisTopCase{11, 2, 100, 20},
                                           AxisTopCase{999, 3, 1000, 1000}, AxisTopCase{1000, 4, 10000, 1000},
                                           AxisTopCase{1099, 4, 10000, 2000}, AxisTopCase{4321, 4, 10000, 5000},
                                           AxisTopCase{100000, 6, 1e6, 1e5}));

TEST(ScaleHistogramTest, LinearBarsReachTheTicksOfTheirCounts)
{
    Histogram histogram = counted({1099, 1000, 200, 0, 1});
    scaleHistogram(histogram, linearAxis, 263, paneHeight);

    // Up to 2000 in ten intervals of 200 counts, 9.8 pixels each.
    EXPECT_EQ(histogram.ticks, (std::vector<int32_t>{0, 10, 20, 29, 39, 49, 59, 69, 78, 88, 98}));
    EXPECT_EQ(histogram.tickCount, 11);
    const double scale = 98.0 / 2000.0;
    EXPECT_DOUBLE_EQ(histogram.yScale, scale);
    EXPECT_DOUBLE_EQ(histogram.bins[0], 1099 * scale);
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
    } cases[] = {{1000, 6}, {4321, 11}, {6000, 7}, {9999, 11}, {3, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.peak);
        Histogram histogram = counted({c.peak});
        scaleHistogram(histogram, linearAxis, 263, paneHeight);
        EXPECT_EQ(histogram.ticks.size(), c.ticks);
        EXPECT_EQ(histogram.ticks.front(), 0);
        EXPECT_EQ(histogram.ticks.back(), paneHeight);
    }
}

TEST(ScaleHistogramTest, LogarithmicBarsReachTheTicksOfTheirCounts)
{
    Histogram histogram = counted({4321, 100, 0, 1, 10});
    scaleHistogram(histogram, logarithmicAxis, 263, paneHeight);

    // Four decades of 24.5 pixels.
    const double scale = 98.0 / 4;
    EXPECT_DOUBLE_EQ(histogram.yScale, scale);
    EXPECT_DOUBLE_EQ(histogram.bins[0], std::log10(4321.0) * scale);
    EXPECT_DOUBLE_EQ(histogram.bins[1], 49.0);
    EXPECT_EQ(histogram.bins[2], minusInfinity);
    // A bin counted once has no height.
    EXPECT_EQ(histogram.bins[3], 0.0);
    EXPECT_DOUBLE_EQ(histogram.bins[4], 24.5);

    // Ticks at 24.5 * (decade + log10(multiple)): 24.5 * 0.301 = 7.4 rounds to 7.
    ASSERT_EQ(histogram.tickCount, 40);
    EXPECT_EQ(histogram.ticks[0], 0);
    EXPECT_EQ(histogram.ticks[1], 7);
    EXPECT_EQ(histogram.ticks[9], 25);
    EXPECT_EQ(histogram.ticks[10], 25);
    EXPECT_EQ(histogram.ticks[11], 32);
    EXPECT_EQ(histogram.ticks[39], 98);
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
        // 2000 samples in 397 bins: 5 or 6 in each, so one decade, up to 10.
        EXPECT_EQ(histogram().decades, 1);
        EXPECT_EQ(item(axisLabel).floatToText(), guarded<&formatScaleLabel>);
        EXPECT_EQ(shownText(axisLabel), "1e+01");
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
