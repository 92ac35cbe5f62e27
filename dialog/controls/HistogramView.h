// The histogram of the loaded plane under the preview (pane 10): the
// histogram pass as the dialog runs it, the display pass that turns counts
// into bar heights on a linear or logarithmic y axis, the drawing, the
// y-axis label (text 9) and the radio buttons that choose the axis (53, 54).
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>

#include "Histogram.h"
#include "LumoSuites.h"

// The y axis and its ticks take this many pixel columns at the pane's left.
inline constexpr int32_t histogramAxisColumns = 5;

// Bins for a pane of that width: one pixel column each, right of the axis.
int32_t histogramBinCount(int32_t paneWidth);

// The display pass for a pane height pixels high: converts the bins in
// place from counts or from the other axis type's heights into this axis
// type's heights, the highest bar at the pane's full height, and places the
// ticks at round counts up to the peak on the same scale as the bars, the
// highest of them the y axis's top (axisTop). width is not used. Without any count there is no axis top and no tick, and the bins
// keep their unscaled heights.
void scaleHistogram(Histogram& histogram, const HistogramOptions& options, int32_t width, int32_t height);

// The y-axis label: the count at the axis top, 0 without counts.
double axisLabelValue(const Histogram& histogram);

// Calls drawLine(from, to) for each line of the pane within bounds, both
// ends drawn, after a display pass: the y axis up to the top tick (the whole
// height without ticks), the x axis, the ticks, and one bar per bin with a
// height of at least one pixel. An empty bin has no finite logarithmic
// height; like a bar below one pixel, it is not drawn. Nothing is
// allocated, so that drawing cannot fail.
template <typename DrawLine>
void traceHistogram(const Histogram& histogram, const LumoRect& bounds, DrawLine drawLine)
{
    const int32_t left = bounds.left;
    const int32_t bottom = bounds.bottom;
    const int32_t axisTop =
        histogram.tickCount > 0 ? bottom - histogram.ticks[static_cast<size_t>(histogram.tickCount - 1)] : bounds.top;
    drawLine(LumoPoint{histogramAxisColumns, axisTop}, LumoPoint{histogramAxisColumns, bottom});
    drawLine(LumoPoint{histogramAxisColumns, bottom - 1}, LumoPoint{bounds.right - left, bottom - 1});
    for (int32_t i = 0; i < histogram.tickCount; ++i) {
        const int32_t y = bottom - histogram.ticks[static_cast<size_t>(i)];
        drawLine(LumoPoint{left, y}, LumoPoint{left + histogramAxisColumns, y});
    }
    for (int32_t bin = 0; bin < histogram.binCount; ++bin) {
        const double height = roundHalfUp(histogram.bins[static_cast<size_t>(bin)]);
        if (!(std::isfinite(height) && height >= 1.0))
            continue;
        const int32_t x = left + bin + histogramAxisColumns;
        drawLine(LumoPoint{x, bottom}, LumoPoint{x, bottom - static_cast<int32_t>(height)});
    }
}

// Group inits of the import dialog.
void initHistogramScale(LumoDialog dialog);  // group 8: items 53, 54
void initHistogramPane(LumoDialog dialog);   // group 9: items 10, 9; runs the first histogram pass

// A histogram pass over the loaded plane with the dialog's request: the
// statistics shown unless the standard deviation is left to the render,
// then the display refreshed.
void recomputeHistogram(LumoDialog dialog, SpreadTiming spread);
// The display pass for the pane's height, its redraw and the y-axis label.
void refreshHistogramAxis(LumoDialog dialog);
