#include "UpdateChain.h"

#include <cmath>

#include "DialogState.h"
#include "HistogramView.h"
#include "OutputOptions.h"
#include "StatisticsDisplay.h"
#include "StretchControls.h"

void runUpdateChain(LumoDialog dialog, DialogChange change)
{
    using namespace dialogState;
    switch (change) {
    case DialogChange::stretch:
        // The levels carry over to the new function or a, so the render
        // measures the standard deviation on its way through the rows.
        histogramRequest.stretched = true;
        histogramRequest.setLevels = true;
        recomputeHistogram(dialog, SpreadTiming::withRender);
        refreshLevelControls(dialog);
        break;
    case DialogChange::plane:
    case DialogChange::image:
        // Another image may hold other units, so its levels start afresh,
        // as do levels left undefined by a plane without a defined sample.
        // Another plane of the same image keeps them.
        offerNullValues(dialog);
        initStatisticsTexts(dialog);
        histogramRequest.stretched = true;
        histogramRequest.setLevels = true;
        histogramRequest.firstLevels = change == DialogChange::image || !std::isfinite(histogram->blackLevel) ||
                                       !std::isfinite(histogram->whiteLevel);
        recomputeHistogram(dialog, SpreadTiming::withPass);
        histogramRequest.firstLevels = false;
        refreshLevelControls(dialog);
        break;
    case DialogChange::levels:
        applyLevels(histogram->blackLevel, histogram->whiteLevel, dialog);
        break;
    }
}
