/*
 * Prepares and fills the numeric texts that describe the loaded plane. initStatisticsTexts sets
 * formats, alignment and the size texts, and has to run before showPlaneRange, which then needs to
 * supply no more than ranges and values; the format for mean and deviation comes from
 * initLevelLabels instead. The numbers are read from the image and histogram in dialogState.
 * planeHasDefinedSample decides whether they mean anything: if not, NaN is handed to the items and
 * formatValueText turns it into "Undefined".
 */
#include "StatisticsDisplay.h"

#include <cstdint>
#include <limits>

#include "DialogBarrier.h"
#include "DialogManager.h"
#include "DialogState.h"
#include "ModuleDialogs.h"
#include "NumberText.h"
#include "StretchControls.h"

namespace {

// The dialog manager's display settings: plain decimal integers, and
// floats through their number-to-text procedure.
constexpr int32_t integerUnits = 10;
constexpr int32_t plainUnits = 0;

void showInteger(LumoDialog dialog, int32_t number, int32_t low, int32_t high, int32_t value)
{
    LumoItem item = requireItem(dialog, number);
    itemSuite->setNumberUnits(item, integerUnits);
    itemSuite->setJustify(item, lumoJustifyRight);
    setItemRange(item, static_cast<float>(low), static_cast<float>(high));
    itemSuite->setIntValue(item, value);
}

LumoItem showAsValueText(LumoDialog dialog, int32_t number)
{
    LumoItem item = requireItem(dialog, number);
    itemSuite->setNumberUnits(item, plainUnits);
    itemSuite->setJustify(item, lumoJustifyRight);
    itemSuite->setFloatToTextProc(item, guarded<&formatValueText>);
    return item;
}

constexpr double undefinedValue = std::numeric_limits<double>::quiet_NaN();

// A range of the one value, so that the dialog manager keeps it as it is.
void showSingleValue(LumoDialog dialog, int32_t number, double value)
{
    LumoItem item = requireItem(dialog, number);
    const float shown = dialogValue(value);
    setItemRange(item, shown, shown);
    itemSuite->setFloatValue(item, shown);
}

void showInRange(LumoDialog dialog, int32_t number, double low, double high, double value)
{
    LumoItem item = requireItem(dialog, number);
    setItemRange(item, dialogValue(low), dialogValue(high));
    itemSuite->setFloatValue(item, dialogValue(value));
}

}  // namespace

void initStatisticsTexts(LumoDialog dialog)
{
    int32_t width = 0;
    int32_t height = 0;
    dialogState::subject.image->dimensions(width, height);

    // Low, high and value are the same number, so the range admits just the plane's own size,
    // while the two readouts below may run from 0 to the width or height.
    showInteger(dialog, importItem::width, width, width, width);
    showInteger(dialog, importItem::height, height, height, height);
    showAsValueText(dialog, importItem::maximum);
    showAsValueText(dialog, importItem::minimum);
    showInteger(dialog, importItem::readoutX, 0, width, 0);
    showInteger(dialog, importItem::readoutY, 0, height, 0);
    itemSuite->setFloatValue(showAsValueText(dialog, importItem::readoutValue), 0.0f);
}

void showPlaneRange(LumoDialog dialog)
{
    double minimum = undefinedValue;
    double maximum = undefinedValue;
    // Without this test the markers of an empty range would appear as if they were sample values;
    // the NaNs set above stay in place instead.
    if (planeHasDefinedSample())
        dialogState::subject.image->dataRange(minimum, maximum);
    // Both texts get the full range from minimum to maximum, so each value lies on one edge of its
    // item's range.
    showInRange(dialog, importItem::minimum, minimum, maximum, minimum);
    showInRange(dialog, importItem::maximum, minimum, maximum, maximum);
}

void showHistogramStatistics(LumoDialog dialog)
{
    const Histogram& histogram = *dialogState::histogram;
    const bool defined = planeHasDefinedSample();
    showSingleValue(dialog, importItem::stdDev, defined ? histogram.stdDev : undefinedValue);
    showSingleValue(dialog, importItem::mean, defined ? histogram.mean : undefinedValue);
}

bool planeHasDefinedSample()
{
    double minimum = 0.0;
    double maximum = 0.0;
    dialogState::subject.image->dataRange(minimum, maximum);
    // A comparison with NaN is false, and so is one between markers with the lowest above the
    // highest. A constant plane, say 7 to 7, passes as defined.
    return minimum <= maximum;
}
