/*
 * Shows the distribution of the image's values in a dialog pane, with a linear or logarithmic
 * count axis. A pass over the image fills the bins of the shared histogram in dialogState; these
 * are then scaled in place to the pane's height, and the draw procedure traces the result.
 * Changing the axis type repeats only the scaling, which recovers the counts from the present
 * heights and the stored yScale. The axis type must be initialised before the pane, because the
 * pane's setup runs the first pass with it.
 */
#include "HistogramView.h"

#include <cmath>
#include <cstdlib>

#include "DialogBarrier.h"
#include "DialogManager.h"
#include "DialogState.h"
#include "FitsFormatPlugin.h"
#include "ModuleState.h"
#include "NumberText.h"
#include "PersistentOptions.h"
#include "ProgressStrip.h"
#include "StatisticsDisplay.h"
#include "StretchControls.h"

namespace {

constexpr int32_t axisLabelItem = 9;
constexpr int32_t paneItem = 10;
constexpr int32_t linearAxisItem = 53;
constexpr int32_t logarithmicAxisItem = 54;

constexpr int32_t ticksPerDecade = 10;
constexpr int32_t plainUnits = 0;

// Dereferences dialogPlugin, so it may be called only while that pointer is set.
FitsImage& image()
{
    return dialogState::dialogPlugin->image;
}

// Digits of the highest count's integer part: 999 has 3, 1000 has 4. The
// count comes back from 10^log10(count) after a logarithmic pass, so it is
// taken to the nearest whole number first; counts are whole.
int32_t decadesAbove(double peak)
{
    const double count = std::floor(peak + 0.5);
    int32_t decades = 0;
    // A count of 0 never enters the loop and gives 0 decades, for which placeTicks leaves no
    // ticks.
    for (double power = 1.0; power <= count; power *= 10.0)
        ++decades;
    return decades;
}

// With a height of 200 and 4 decades the step is 50: linear ticks fall at 0, 50, 100, 150 and 200,
// logarithmic ones at 0, 15, 24 and so on up to 50, then again from there.
void placeTicks(Histogram& histogram, bool logScale, int32_t height)
{
    histogram.ticks.clear();
    if (histogram.decades > 0) {
        const int32_t step = static_cast<int32_t>(roundHalfUp(static_cast<double>(height) / histogram.decades));
        if (logScale) {
            // At 1, 2, ... 10 times each power of ten; the 10 of one decade
            // and the 1 of the next fall together.
            for (int32_t decade = 0; decade < histogram.decades; ++decade)
                for (int32_t multiple = 1; multiple <= ticksPerDecade; ++multiple)
                    histogram.ticks.push_back(static_cast<int32_t>(
                        roundHalfUp(std::log10(static_cast<double>(multiple)) * step + step * decade)));
        } else {
            for (int32_t decade = 0; decade <= histogram.decades; ++decade)
                histogram.ticks.push_back(step * decade);
        }
    }
    histogram.tickCount = static_cast<int32_t>(histogram.ticks.size());
}

// Does no scaling of its own: the bins must already hold pane heights, as scaleHistogram leaves
// them.
void drawHistogram(LumoItem, LumoDrawer drawer)
{
    LumoRect bounds = {};
    drawerSuite->getBounds(drawer, &bounds);
    drawerSuite->clearRect(drawer, &bounds);
    drawerSuite->setDrawMode(drawer, lumoDrawModeNormal);
    traceHistogram(*dialogState::histogram, bounds,
                   [drawer](const LumoPoint& from, const LumoPoint& to) { drawerSuite->drawLine(drawer, &from, &to); });
}

void onHistogramScaleChanged(LumoItem item, LumoNotifier notifier)
{
    using namespace dialogState;
    if (!isUserChange(notifier))
        return;
    itemSuite->defaultNotify(item, notifier);
    const bool wanted = itemSuite->getItemNumber(item) == logarithmicAxisItem;
    // Kept at once, so that the next dialog starts with this axis.
    moduleState::persistentOptions->histogramLinear = wanted ? 0 : 1;
    // Choosing the present axis again must stop here: clearing displayReady would make
    // scaleHistogram take the logarithm of logarithms, or the power of plain counts.
    if (histogramOptions.logScale == wanted)
        return;
    histogramOptions.logScale = wanted;
    histogram->displayReady = false;
    refreshHistogramAxis(itemSuite->getDialog(item));
}

}  // namespace

int32_t histogramBinCount(int32_t paneWidth)
{
    return std::abs(paneWidth) - histogramAxisColumns;
}

// Works in place, so yScale is the only way back to the counts. With a height of 200, a linear
// peak of 1000 gets yScale 0.2 and is stored as 200. A change to logarithmic computes log10(200 /
// 0.2) = 3 and a new yScale of about 66.7; the change back divides by that and raises 10 to the
// 3rd, which is 1000 again.
void scaleHistogram(Histogram& histogram, const HistogramOptions& options, int32_t, int32_t height)
{
    std::vector<double>& bins = histogram.bins;
    // displayReady is set further down, so a repeated call does not convert the same bins twice.
    const bool convert = histogram.yScale != 0.0 && !histogram.displayReady;
    histogram.peakBin = 0;
    for (int32_t i = 0; i < histogram.binCount; ++i) {
        double& bin = bins[static_cast<size_t>(i)];
        if (convert && options.logScale)
            bin = std::log10(bin / histogram.yScale);
        else if (convert && !histogram.rawCounts)
            bin = std::pow(10.0, bin / histogram.yScale);
        // The peak's index never exceeds i, so both sides are already converted. Of equal bins the
        // last one wins.
        if (bin >= bins[static_cast<size_t>(histogram.peakBin)])
            histogram.peakBin = i;
    }

    // Without bins there is no element 0 to read; the height of 0 then leads to a yScale of 1.
    const double peakHeight = histogram.binCount > 0 ? bins[static_cast<size_t>(histogram.peakBin)] : 0.0;
    histogram.decades = decadesAbove(options.logScale ? std::pow(10.0, peakHeight) : peakHeight);
    placeTicks(histogram, options.logScale, height);
    // From here on the bins are heights, so the next linear conversion has a logarithm to undo,
    // which fresh counts have not.
    histogram.rawCounts = false;
    histogram.displayReady = true;

    // A peak of no height (no counts, or a logarithmic peak of one count)
    // has no scale that would make it fill the pane; the bins then keep
    // their unscaled heights, so that the other axis type can still be
    // derived from them.
    histogram.yScale = height / peakHeight;
    if (!(std::isfinite(histogram.yScale) && histogram.yScale > 0.0))
        histogram.yScale = 1.0;
    if (histogram.yScale != 1.0)
        for (int32_t i = 0; i < histogram.binCount; ++i)
            bins[static_cast<size_t>(i)] *= histogram.yScale;
}

// The power of ten above the peak: 999 gives 1000, 1000 gives 10000, and no counts give 1.
double axisLabelValue(const Histogram& histogram)
{
    return std::pow(10.0, histogram.decades);
}

void initHistogramScale(LumoDialog dialog)
{
    HistogramOptions& options = dialogState::histogramOptions;
    options.useDataRange = true;
    options.logScale = moduleState::persistentOptions->histogramLinear == 0;

    LumoItem linear = requireItem(dialog, linearAxisItem);
    LumoItem logarithmic = requireItem(dialog, logarithmicAxisItem);
    itemSuite->setChecked(linear, options.logScale ? 0 : 1);
    itemSuite->setNotifyProc(linear, guarded<&onHistogramScaleChanged>);
    itemSuite->setChecked(logarithmic, options.logScale ? 1 : 0);
    itemSuite->setNotifyProc(logarithmic, guarded<&onHistogramScaleChanged>);
}

void initHistogramPane(LumoDialog dialog)
{
    using namespace dialogState;
    resetHistogram();
    itemSuite->setDrawProc(requireItem(dialog, paneItem), guarded<&drawHistogram>);

    // The first pass sets the default levels: mean -/+ one standard deviation.
    histogramRequest.setLevels = true;
    histogramRequest.firstLevels = true;
    recomputeHistogram(dialog);
    // Holds for the first pass only; later passes must not count as the first.
    histogramRequest.firstLevels = false;

    LumoItem label = requireItem(dialog, axisLabelItem);
    itemSuite->setFloatToTextProc(label, &formatScaleLabel);
    itemSuite->setNumberUnits(label, plainUnits);
    itemSuite->setJustify(label, lumoJustifyLeft);
}

void recomputeHistogram(LumoDialog dialog)
{
    using namespace dialogState;
    LumoItem pane = requireItem(dialog, paneItem);
    LumoRect bounds = {};
    itemSuite->getBounds(pane, &bounds);

    Histogram& counted = *histogram;
    startPass();
    image().computeHistogram(counted, histogramBinCount(bounds.right - bounds.left), histogramRequest,
                             histogramOptions, &histogramProgress);
    endPass();
    itemSuite->invalidate(pane);

    showHistogramStatistics(dialog);
    // Fresh counts carry no scale yet. A leftover 0.2 would turn a count of 1000 into 5000 before
    // its logarithm is taken, and a 0 would suppress the conversion.
    counted.yScale = 1.0;
    refreshHistogramAxis(dialog);
}

// Needs no new pass over the image, so it also serves a change of axis type alone.
void refreshHistogramAxis(LumoDialog dialog)
{
    using namespace dialogState;
    LumoItem pane = requireItem(dialog, paneItem);
    LumoRect bounds = {};
    itemSuite->getBounds(pane, &bounds);
    scaleHistogram(*histogram, histogramOptions, std::abs(bounds.right - bounds.left),
                   std::abs(bounds.bottom - bounds.top));
    itemSuite->invalidate(pane);

    const float top = dialogValue(axisLabelValue(*histogram));
    LumoItem label = requireItem(dialog, axisLabelItem);
    // The range goes first so that a top above the previous one, say 10000 after 1000, already
    // lies within it when the value is set.
    setItemRange(label, 0.0f, top);
    itemSuite->setFloatValue(label, top);
}
