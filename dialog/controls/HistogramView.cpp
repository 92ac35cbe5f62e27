#include "HistogramView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "DialogBarrier.h"
#include "DialogManager.h"
#include "DialogState.h"
#include "ModuleDialogs.h"
#include "NumberText.h"
#include "ProgressStrip.h"
#include "StatisticsDisplay.h"
#include "StretchControls.h"

namespace {

constexpr int32_t ticksPerDecade = 10;
constexpr int32_t plainUnits = 0;

FitsImage& image()
{
    return *dialogState::subject.image;
}

// Counts are whole. One that comes back from 10^log10(count) after a
// logarithmic pass is taken to the nearest whole number.
double wholeCount(double count)
{
    return std::floor(count + 0.5);
}

// Digits of a count's integer part: 999 has 3, 1000 has 4, 0 none.
int32_t digitsOf(double count)
{
    int32_t digits = 0;
    for (double power = 1.0; power <= count; power *= 10.0)
        ++digits;
    return digits;
}

int32_t tickAt(double height)
{
    return static_cast<int32_t>(roundHalfUp(height));
}

// Ticks at round counts up to the peak, on the bars' own scale, so that a
// bar reaches the tick of its count; the highest is the y axis's top and
// its count the axis label.
void placeTicks(Histogram& histogram, double peak, bool logScale)
{
    histogram.ticks.clear();
    histogram.axisTop = 0.0;
    if (logScale) {
        // At 1, 2, ... 10 times each power of ten; the 10 of one decade
        // and the 1 of the next fall together.
        for (int32_t decade = 0; decade < histogram.decades; ++decade)
            for (int32_t multiple = 1; multiple <= ticksPerDecade; ++multiple) {
                const double count = multiple * std::pow(10.0, decade);
                if (count > peak)
                    break;
                histogram.ticks.push_back(tickAt(std::log10(count) * histogram.yScale));
                histogram.axisTop = count;
            }
    } else if (histogram.decades > 0) {
        // Five to ten intervals of whole counts below the peak's first
        // digit rounded up.
        const double unit = std::pow(10.0, histogram.decades - 1);
        const double multiple = std::ceil(peak / unit);
        const double interval = std::max(1.0, multiple <= 2.0 ? unit / 5.0 : multiple <= 5.0 ? unit / 2.0 : unit);
        for (double count = 0.0; count <= peak; count += interval) {
            histogram.ticks.push_back(tickAt(count * histogram.yScale));
            histogram.axisTop = count;
        }
    }
    histogram.tickCount = static_cast<int32_t>(histogram.ticks.size());
}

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
    const bool wanted = itemSuite->getItemNumber(item) == importItem::logarithmicAxis;
    // Kept at once, so that the next dialog starts with this axis.
    dialogState::subject.choices->histogramLinear = wanted ? 0 : 1;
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

void scaleHistogram(Histogram& histogram, const HistogramOptions& options, int32_t, int32_t height)
{
    std::vector<double>& bins = histogram.bins;
    const bool convert = histogram.yScale != 0.0 && !histogram.displayReady;
    histogram.peakBin = 0;
    for (int32_t i = 0; i < histogram.binCount; ++i) {
        double& bin = bins[static_cast<size_t>(i)];
        if (convert && options.logScale)
            bin = std::log10(bin / histogram.yScale);
        else if (convert && !histogram.rawCounts)
            bin = std::pow(10.0, bin / histogram.yScale);
        if (bin >= bins[static_cast<size_t>(histogram.peakBin)])
            histogram.peakBin = i;
    }

    const double peakHeight = histogram.binCount > 0 ? bins[static_cast<size_t>(histogram.peakBin)] : 0.0;
    const double peak = wholeCount(options.logScale ? std::pow(10.0, peakHeight) : peakHeight);
    histogram.decades = digitsOf(peak);
    histogram.rawCounts = false;
    histogram.displayReady = true;

    // Without a count there is no axis to scale to: the bins keep their
    // unscaled heights, so that the other axis type can still be derived
    // from them. Otherwise the highest bar fills the pane; a peak of one
    // count has no logarithmic height, and a decade takes the pane then.
    const double reference = histogram.decades == 0 ? 0.0 : peakHeight > 0.0 ? peakHeight : histogram.decades;
    histogram.yScale = reference == 0.0 ? 1.0 : height / reference;
    placeTicks(histogram, peak, options.logScale);
    if (histogram.yScale != 1.0)
        for (int32_t i = 0; i < histogram.binCount; ++i)
            bins[static_cast<size_t>(i)] *= histogram.yScale;
}

double axisLabelValue(const Histogram& histogram)
{
    return histogram.axisTop;
}

void initHistogramScale(LumoDialog dialog)
{
    HistogramOptions& options = dialogState::histogramOptions;
    options.useDataRange = true;
    options.logScale = dialogState::subject.choices->histogramLinear == 0;

    LumoItem linear = requireItem(dialog, importItem::linearAxis);
    LumoItem logarithmic = requireItem(dialog, importItem::logarithmicAxis);
    itemSuite->setChecked(linear, options.logScale ? 0 : 1);
    itemSuite->setNotifyProc(linear, guarded<&onHistogramScaleChanged>);
    itemSuite->setChecked(logarithmic, options.logScale ? 1 : 0);
    itemSuite->setNotifyProc(logarithmic, guarded<&onHistogramScaleChanged>);
}

void initHistogramPane(LumoDialog dialog)
{
    using namespace dialogState;
    resetHistogram();
    itemSuite->setDrawProc(requireItem(dialog, importItem::histogramPane), guarded<&drawHistogram>);

    // The first pass sets the default levels: mean -/+ one standard deviation.
    histogramRequest.setLevels = true;
    histogramRequest.firstLevels = true;
    recomputeHistogram(dialog, SpreadTiming::withPass);
    histogramRequest.firstLevels = false;

    LumoItem label = requireItem(dialog, importItem::histogramAxisLabel);
    itemSuite->setFloatToTextProc(label, guarded<&formatScaleLabel>);
    itemSuite->setNumberUnits(label, plainUnits);
    itemSuite->setJustify(label, lumoJustifyLeft);
}

void recomputeHistogram(LumoDialog dialog, SpreadTiming spread)
{
    using namespace dialogState;
    LumoItem pane = requireItem(dialog, importItem::histogramPane);
    LumoRect bounds = {};
    itemSuite->getBounds(pane, &bounds);

    Histogram& counted = *histogram;
    startPass();
    image().computeHistogram(counted, histogramBinCount(bounds.right - bounds.left), histogramRequest,
                             histogramOptions, &histogramProgress, spread);
    endPass();
    itemSuite->invalidate(pane);

    if (!counted.spreadPending)
        showHistogramStatistics(dialog);
    counted.yScale = 1.0;
    refreshHistogramAxis(dialog);
}

void refreshHistogramAxis(LumoDialog dialog)
{
    using namespace dialogState;
    LumoItem pane = requireItem(dialog, importItem::histogramPane);
    LumoRect bounds = {};
    itemSuite->getBounds(pane, &bounds);
    scaleHistogram(*histogram, histogramOptions, std::abs(bounds.right - bounds.left),
                   std::abs(bounds.bottom - bounds.top));
    itemSuite->invalidate(pane);

    // An empty histogram has no scale to label.
    LumoItem label = requireItem(dialog, importItem::histogramAxisLabel);
    if (histogram->axisTop == 0.0) {
        itemSuite->setText(label, "");
        return;
    }
    const float top = dialogValue(axisLabelValue(*histogram));
    setItemRange(label, 0.0f, top);
    itemSuite->setFloatValue(label, top);
}
