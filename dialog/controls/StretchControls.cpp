/*
 * Turns stretch and level input into the values held by the dialog's histogram and image, and
 * keeps sliders, edits and end texts in step with them. The handlers write to that shared state
 * first and then call runUpdateChain. Positions and levels are converted through
 * dialogState::levelScale, which refreshLevelControls fills before it places a control.
 * applyLevels passes the levels through the edits and renders when levelEdit.previewPending is
 * set; a slider release, a typed level, Apply and a refresh set that flag. initLevelControls ends
 * with the first refresh, so the formats set by initLevelLabels should be in place before it.
 */
#include "StretchControls.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "DialogBarrier.h"
#include "DialogManager.h"
#include "HistogramView.h"
#include "ModuleDialogs.h"
#include "NumberText.h"
#include "PreviewPane.h"
#include "StatisticsDisplay.h"
#include "UpdateChain.h"

namespace {

// The dialog manager's display settings of the numeric items; nothing in
// the module reads their effect.
constexpr int32_t plainUnits = 0;
constexpr int32_t stretchAPrecision = 3;
constexpr int32_t stretchAStyle = 2;
constexpr float stretchAStep = 1.0f;
constexpr float sliderStep = 1.0f;
constexpr float noEditStep = 0.0f;

// Stands for the levels and span ends of a plane without a defined sample. formatValueText shows
// it as "Undefined", and positionOfLevel puts it at the slider's left end.
constexpr double undefinedLevel = std::numeric_limits<double>::quiet_NaN();

FitsImage& image()
{
    return *dialogState::subject.image;
}

void setFloat(LumoDialog dialog, int32_t number, double value)
{
    itemSuite->setFloatValue(requireItem(dialog, number), dialogValue(value));
}

double floatOf(LumoDialog dialog, int32_t number)
{
    return itemSuite->getFloatValue(requireItem(dialog, number));
}

// A number shown with two decimals through formatValueText.
void showAsValueText(LumoItem item, int32_t justify)
{
    itemSuite->setFloatToTextProc(item, guarded<&formatValueText>);
    itemSuite->setNumberUnits(item, plainUnits);
    itemSuite->setJustify(item, justify);
}

// A text at one end of the sliders: the level there.
void showSpanEnd(LumoDialog dialog, int32_t number, double level)
{
    const LevelScale& scale = dialogState::levelScale;
    LumoItem item = requireItem(dialog, number);
    itemSuite->setFloatToTextProc(item, guarded<&formatValueText>);
    setItemRange(item, dialogValue(scale.spanLow), dialogValue(scale.spanHigh));
    itemSuite->setFloatValue(item, dialogValue(level));
}

void placeSlider(LumoDialog dialog, int32_t number, double level)
{
    const LevelScale& scale = dialogState::levelScale;
    LumoItem slider = requireItem(dialog, number);
    // sliderSpan is used here as the right end of the range, not as a length. The two agree
    // because refreshLevelControls keeps sliderOrigin at 0.
    setItemRange(slider, dialogValue(scale.sliderOrigin), dialogValue(scale.sliderSpan));
    itemSuite->setSmallIncrement(slider, sliderStep);
    itemSuite->setFloatValue(slider, dialogValue(positionOfLevel(scale, level)));
}

void placeLevelEdit(LumoDialog dialog, int32_t number, double level)
{
    double lowest = 0.0;
    double highest = 0.0;
    // The edits accept more than the sliders cover. With a sample type of 0 to 255 and a stretched
    // range of 10 to 200, a level of 5 can be typed although the slider's left end stands for 10.
    levelLimits(dialogState::levelScale, lowest, highest);
    LumoItem edit = requireItem(dialog, number);
    setItemRange(edit, dialogValue(lowest), dialogValue(highest));
    itemSuite->setFloatValue(edit, dialogValue(level));
    itemSuite->setSmallIncrement(edit, noEditStep);
    itemSuite->setLargeIncrement(edit, noEditStep);
}

// Choosing the function in force changes nothing.
void onStretchFunctionChanged(LumoItem item, LumoNotifier notifier)
{
    using namespace dialogState;
    LumoEntry entry = listSuite->getActiveEntry(itemSuite->getList(item));
    itemSuite->defaultNotify(item, notifier);
    if (!isUserChange(notifier) || entry == nullptr)
        return;

    // The entry's position in the list is taken as the enum value. initStretchControls inserts the
    // rows in table order, so the order of stretchFunctions has to match the values of
    // StretchFunction.
    const auto function = static_cast<StretchFunction>(entrySuite->getIndex(entry));
    if (image().stretchFunction == function)
        return;
    LumoDialog dialog = itemSuite->getDialog(item);
    // A function outside the table fails the pass that follows.
    const StretchFunctionRow* row = findStretchFunction(function);
    itemSuite->enable(requireItem(dialog, importItem::stretchA), row != nullptr && row->takesA ? 1 : 0);
    image().stretchFunction = function;
    runUpdateChain(dialog, DialogChange::stretch);
}

// The a in force typed again changes nothing: a pass would carry the
// levels over for no change.
void onStretchAChanged(LumoItem item, LumoNotifier notifier)
{
    if (!isUserChange(notifier))
        return;
    itemSuite->defaultNotify(item, notifier);
    const double a = itemSuite->getFloatValue(item);
    // An exact comparison is enough: once a value has been stored from here, it is the item's own
    // float widened to double, and the same float read again compares equal.
    if (a == image().stretchA)
        return;
    image().stretchA = a;
    runUpdateChain(itemSuite->getDialog(item), DialogChange::stretch);
}

// Both sliders act on every notification. The moved one stops at the
// other, so they never cross, and both levels follow the positions.
void followSliders(LumoItem item, bool blackMoved)
{
    using namespace dialogState;
    LumoDialog dialog = itemSuite->getDialog(item);
    double black = floatOf(dialog, importItem::blackSlider);
    double white = floatOf(dialog, importItem::whiteSlider);
    // With white at 80, a black slider dragged to 95 is put back to 80 and both levels become
    // equal, which is allowed as a threshold. The slider that was not moved stays where it is.
    if (blackMoved && black >= white) {
        itemSuite->setFloatValue(item, dialogValue(white));
        black = white;
    } else if (!blackMoved && white <= black) {
        itemSuite->setFloatValue(item, dialogValue(black));
        white = black;
    }
    histogram->blackLevel = levelAtPosition(levelScale, black);
    histogram->whiteLevel = levelAtPosition(levelScale, white);
    runUpdateChain(dialog, DialogChange::levels);
}

void onBlackSliderChanged(LumoItem item, LumoNotifier)
{
    followSliders(item, true);
}

void onWhiteSliderChanged(LumoItem item, LumoNotifier)
{
    followSliders(item, false);
}

LumoBoolean trackLevelSlider(LumoItem item, LumoTracker tracker)
{
    itemSuite->defaultTrack(item, tracker);
    const int32_t action = trackerSuite->getAction(tracker);
    if (action == lumoTrackPressed) {
        LumoDialog dialog = itemSuite->getDialog(item);
        itemSuite->setActive(requireItem(dialog, importItem::blackEdit), 0);
        itemSuite->setActive(requireItem(dialog, importItem::whiteEdit), 0);
    }
    // Runs for every action, so that a press or a move clears a render request and the release
    // makes one.
    noteSliderAction(dialogState::levelEdit, action);
    return 1;
}

// A typed level: its slider moved, applied and rendered; or, refused, the
// edit back at the level in force and nothing else changed.
void commitTypedLevel(LumoItem item, LumoNotifier notifier, bool blackTyped)
{
    using namespace dialogState;
    if (!isUserChange(notifier))
        return;
    itemSuite->defaultNotify(item, notifier);
    LumoDialog dialog = itemSuite->getDialog(item);
    double black = histogram->blackLevel;
    double white = histogram->whiteLevel;
    // Refers to whichever of the two locals was typed. Assigning through it changes that level,
    // while the other is written back to the histogram with the value it had.
    double& typed = blackTyped ? black : white;
    double lowest = 0.0;
    double highest = 0.0;
    levelLimits(levelScale, lowest, highest);
    const double value = itemSuite->getFloatValue(item);
    // The typed level is checked against the other level in force and limited on its own outer
    // side: black at the lowest limit, white at the highest.
    const std::optional<double> level =
        blackTyped ? typedBlackLevel(value, white, lowest) : typedWhiteLevel(value, black, highest);
    if (!level) {
        itemSuite->setFloatValue(item, dialogValue(typed));
        return;
    }
    typed = *level;
    setFloat(dialog, blackTyped ? importItem::blackSlider : importItem::whiteSlider, positionOfLevel(levelScale, typed));
    // No slider release follows a typed level, so the render is requested here. Otherwise
    // applyLevels would store the levels and leave the preview as it was.
    levelEdit.previewPending = 1;
    histogram->blackLevel = black;
    histogram->whiteLevel = white;
    runUpdateChain(dialog, DialogChange::levels);
}

void onBlackEditChanged(LumoItem item, LumoNotifier notifier)
{
    commitTypedLevel(item, notifier, true);
}

void onWhiteEditChanged(LumoItem item, LumoNotifier notifier)
{
    commitTypedLevel(item, notifier, false);
}

// The edits' values as they stand, unclamped, always rendered.
void onApplyLevels(LumoItem item, LumoNotifier notifier)
{
    using namespace dialogState;
    if (!isUserChange(notifier))
        return;
    LumoDialog dialog = itemSuite->getDialog(item);
    histogram->blackLevel = floatOf(dialog, importItem::blackEdit);
    histogram->whiteLevel = floatOf(dialog, importItem::whiteEdit);
    itemSuite->defaultNotify(item, notifier);
    // As with a typed level, the flag must be set before the update chain runs, because
    // applyLevels tests it.
    levelEdit.previewPending = 1;
    runUpdateChain(dialog, DialogChange::levels);
}

}  // namespace

float dialogValue(double value)
{
    return static_cast<float>(value);
}

// The stretched span divided by the slider's length: a span of 0 to 1000 on a slider from 0 to 200
// gives 5 per step. The value 1 for a slider without length avoids a division by zero here and
// keeps the divisor in positionOfLevel from being zero for that reason.
double valuePerStep(const LevelScale& scale)
{
    const double steps = scale.sliderSpan - scale.sliderOrigin;
    return steps == 0.0 ? 1.0 : (scale.spanHigh - scale.spanLow) / steps;
}

// Position 0 stands for valueOrigin, the low end of the span. With a span of 100 to 1100 on a
// slider from 0 to 200, position 50 gives 50 * 5 + 100 = 350.
double levelAtPosition(const LevelScale& scale, double position)
{
    return position * valuePerStep(scale) + scale.valueOrigin;
}

double positionOfLevel(const LevelScale& scale, double level)
{
    const double position = (level - scale.valueOrigin) / valuePerStep(scale);
    // A constant plane makes valuePerStep 0, so the quotient is infinite, or NaN for a level equal
    // to the origin. An undefined level or span also gives NaN; its comparison below is false,
    // which selects sliderOrigin. A finite position is returned as it is, even outside the
    // slider's range.
    if (std::isfinite(position))
        return position;
    return level > scale.valueOrigin ? scale.sliderSpan : scale.sliderOrigin;
}

void levelLimits(const LevelScale& scale, double& lowest, double& highest)
{
    // The argument order matters when the span is NaN. std::min and std::max return their first
    // argument if the comparison is false, so the type's range remains as the limits; with the
    // arguments swapped, NaN would come through.
    lowest = std::min(scale.typeMin, scale.spanLow);
    highest = std::max(scale.typeMax, scale.spanHigh);
}

std::optional<double> typedBlackLevel(double black, double white, double lowest)
{
    // Written as a negation so that NaN on either side is refused too; black > white would let it
    // pass. With white 100 and lowest 0, a typed 120 is refused, -5 becomes 0, and 100 is kept.
    if (!(black <= white))
        return std::nullopt;
    return black < lowest ? lowest : black;
}

std::optional<double> typedWhiteLevel(double white, double black, double highest)
{
    // The mirror of typedBlackLevel, with the same refusal of NaN. With black 20 and highest 255,
    // a typed 10 is refused and 300 becomes 255.
    if (!(white >= black))
        return std::nullopt;
    return white > highest ? highest : white;
}

void noteSliderAction(LevelEditState& state, int32_t action)
{
    // Each action overwrites the flag, so a press or move also drops a request still pending.
    // While it is 0, applyLevels updates the edits and the stored levels without rendering.
    state.previewPending = action == lumoTrackReleased ? 1 : 0;
}

void setItemRange(LumoItem item, float low, float high)
{
    itemSuite->setMinFloatValue(item, low);
    itemSuite->setMaxFloatValue(item, high);
}

void initLevelLabels(LumoDialog dialog)
{
    LevelScale& scale = dialogState::levelScale;
    image().dataRange(scale.dataMin, scale.dataMax);
    image().typeRange(scale.typeMin, scale.typeMax);

    // The span is still empty: the ends show 0.00 until the first refresh.
    const struct {
        int32_t number;
        int32_t justify;
        double level;
    } ends[] = {{importItem::highEnd, lumoJustifyRight, scale.spanHigh}, {importItem::lowEnd, lumoJustifyLeft, scale.spanLow}};
    for (const auto& end : ends) {
        // Sets the alignment and number format, which showSpanEnd does not fully repeat: later
        // refreshes change just the range, value and text procedure, and rely on the rest being
        // set here.
        showAsValueText(requireItem(dialog, end.number), end.justify);
        showSpanEnd(dialog, end.number, end.level);
    }
    // showHistogramStatistics hands these two items nothing but a range and a value, so their
    // format has to be set here for NaN to read "Undefined".
    for (int32_t number : {importItem::mean, importItem::stdDev})
        showAsValueText(requireItem(dialog, number), lumoJustifyRight);
}

void initStretchControls(LumoDialog dialog)
{
    LumoItem listItem = requireItem(dialog, importItem::stretchList);
    LumoList list = itemSuite->getList(listItem);
    if (list == nullptr)
        throw MissingDialogItem{importItem::stretchList};
    itemSuite->setNotifyProc(listItem, guarded<&onStretchFunctionChanged>);
    // Removed from the last entry to the first, so that the indexes still to be visited do not
    // shift.
    for (int32_t index = listSuite->countEntries(list) - 1; index >= 0; --index)
        listSuite->removeEntry(list, index);
    LumoEntry first = nullptr;
    for (const StretchFunctionRow& function : stretchFunctions) {
        LumoEntry entry = listSuite->insertEntry(list, -1);
        if (entry == nullptr)
            throw MissingDialogItem{importItem::stretchList};
        entrySuite->setText(entry, function.label);
        if (first == nullptr)
            first = entry;
    }
    entrySuite->select(first, 1);

    LumoItem a = requireItem(dialog, importItem::stretchA);
    // Starts disabled; onStretchFunctionChanged enables it when the chosen function's row takes an
    // a.
    itemSuite->enable(a, 0);
    itemSuite->setTextToFloatProc(a, guarded<&parseValueText>);
    itemSuite->setFloatToTextProc(a, guarded<&formatValueText>);
    itemSuite->setFloatValue(a, 0.0f);
    itemSuite->setNumberUnits(a, plainUnits);
    itemSuite->setNumberPrecision(a, stretchAPrecision);
    itemSuite->setSmallIncrement(a, stretchAStep);
    itemSuite->setNumberStyle(a, stretchAStyle);
    itemSuite->setNotifyProc(a, guarded<&onStretchAChanged>);
}

void initLevelControls(LumoDialog dialog)
{
    const struct {
        int32_t number;
        LumoNotifyProc notify;
    } sliders[] = {{importItem::blackSlider, guarded<&onBlackSliderChanged>}, {importItem::whiteSlider, guarded<&onWhiteSliderChanged>}},
      edits[] = {{importItem::blackEdit, guarded<&onBlackEditChanged>}, {importItem::whiteEdit, guarded<&onWhiteEditChanged>}};
    for (const auto& slider : sliders) {
        LumoItem item = requireItem(dialog, slider.number);
        itemSuite->setNotifyProc(item, slider.notify);
        itemSuite->setTrackProc(item, guarded<&trackLevelSlider>);
        itemSuite->setTrackMask(item, lumoTrackMaskAll);
    }
    for (const auto& edit : edits) {
        LumoItem item = requireItem(dialog, edit.number);
        itemSuite->setTextToFloatProc(item, guarded<&parseValueText>);
        itemSuite->setFloatToTextProc(item, guarded<&formatValueText>);
        itemSuite->setNumberUnits(item, plainUnits);
        itemSuite->setNotifyProc(item, edit.notify);
    }
    itemSuite->setNotifyProc(requireItem(dialog, importItem::apply), guarded<&onApplyLevels>);
    // Comes last because it gives the items their values and renders, and the edits' conversion
    // procedures have to be installed by then.
    refreshLevelControls(dialog);
}

void refreshLevelControls(LumoDialog dialog)
{
    using namespace dialogState;
    double low = undefinedLevel;
    double high = undefinedLevel;
    if (planeHasDefinedSample()) {
        image().dataRange(low, high);
    } else {
        // The NaN levels go through the same placing code as real ones and, by way of applyLevels,
        // reach the image as well.
        histogram->blackLevel = undefinedLevel;
        histogram->whiteLevel = undefinedLevel;
    }
    // Another image of the file may have another sample type.
    image().typeRange(levelScale.typeMin, levelScale.typeMax);

    // The slider gets one step per unit of its width, and the black slider's width sets the scale
    // for both. With left 20 and right 276 the span is 256; for a stretched range of 0 to 512 each
    // step is worth 2, and level 128 sits at position 64.
    LumoRect bounds = {};
    itemSuite->getBounds(requireItem(dialog, importItem::blackSlider), &bounds);
    levelScale.sliderSpan = bounds.right - bounds.left;
    levelScale.sliderOrigin = 0.0;
    levelScale.spanLow = low;
    levelScale.spanHigh = high;
    levelScale.valueOrigin = low;

    basicSuite->yieldToHost(0, 0, 0);
    // The last slider action may have left the flag at 0, and a refresh has to render in any case.
    levelEdit.previewPending = 1;

    // levelScale must be complete at this point: the placing functions below read their ranges and
    // positions from it.
    placeSlider(dialog, importItem::blackSlider, histogram->blackLevel);
    placeSlider(dialog, importItem::whiteSlider, histogram->whiteLevel);
    showSpanEnd(dialog, importItem::highEnd, levelScale.spanHigh);
    placeLevelEdit(dialog, importItem::whiteEdit, histogram->whiteLevel);
    showSpanEnd(dialog, importItem::lowEnd, levelScale.spanLow);
    placeLevelEdit(dialog, importItem::blackEdit, histogram->blackLevel);

    // The edits already hold these levels, but this call also copies them to the image and
    // performs the render requested above.
    applyLevels(histogram->blackLevel, histogram->whiteLevel, dialog);
}

void applyLevels(double black, double white, LumoDialog dialog)
{
    using namespace dialogState;
    // The edits hold the levels as floats, within their ranges.
    setFloat(dialog, importItem::blackEdit, black);
    setFloat(dialog, importItem::whiteEdit, white);
    // Read back rather than taken from the arguments, since the item may hold another number:
    // 16777217 does not fit a 32-bit float and comes back as 16777216, and a level outside the
    // edit's range is brought into it. Histogram and image receive the same value.
    histogram->blackLevel = image().blackLevel = floatOf(dialog, importItem::blackEdit);
    histogram->whiteLevel = image().whiteLevel = floatOf(dialog, importItem::whiteEdit);
    if (levelEdit.previewPending != 0) {
        refreshPreview(dialog);
        // Cleared once refreshPreview has returned, so a render that ends in an exception leaves
        // the request pending.
        levelEdit.previewPending = 0;
    }
}
