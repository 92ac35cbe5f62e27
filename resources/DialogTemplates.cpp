/*
 * Holds the layout of the import and about dialogs as constant tables and hands them out as one
 * range, which the archive and the Windows script are both written from. The order of the rows
 * carries meaning: both outputs keep it, and the script derives its radio button groups from
 * neighbouring rows. A radio button right after another one, with the next higher number, joins
 * that one's group; a row of another kind in between would split them. Numbers and places must fit
 * in signed 16 bits and texts in 255 characters, or writing the archive fails.
 */
#include "DialogTemplates.h"

#include <iterator>

namespace {

using K = ItemKind;

// The import dialog: preview and histogram on the left, the image's facts
// and the stretch and output choices in the middle, OK, Cancel and the
// preview options on the right.
constexpr ItemTemplate importItems[] = {
    {importItem::ok, K::defaultButton, "OK", 396, 4, 65, 14},
    {importItem::cancel, K::button, "Cancel", 396, 22, 65, 14},
    {importItem::previewPane, K::pane, "", 4, 4, 268, 210},
    {importItem::progressStrip, K::pane, "", 4, 217, 268, 4},
    {importItem::zoomOut, K::button, "-", 99, 222, 12, 12},
    {importItem::zoomLabel, K::centeredText, "100%", 113, 225, 33, 8},
    {importItem::zoomIn, K::button, "+", 149, 222, 12, 12},
    {importItem::spare, K::text, "", 4, 222, 10, 12},
    {importItem::histogramAxisLabel, K::text, "", 4, 222, 46, 12},
    {importItem::histogramPane, K::pane, "", 4, 236, 268, 94},
    {importItem::lowEnd, K::text, "Static", 4, 332, 42, 9},
    {importItem::highEnd, K::text, "Static", 234, 332, 38, 8},
    {importItem::blackSlider, K::slider, "Slider1", 4, 342, 268, 12},
    {importItem::whiteSlider, K::slider, "Slider2", 4, 356, 268, 12},
    {importItem::planeList, K::dropDownList, "", 276, 4, 116, 12},
    {importItem::statisticsGroup, K::groupBox, "Image statistics", 276, 20, 116, 129},
    {importItem::widthLabel, K::text, "Width:", 280, 30, 28, 8},
    {importItem::width, K::text, "", 308, 30, 78, 8},
    {importItem::heightLabel, K::text, "Height:", 280, 40, 28, 8},
    {importItem::height, K::text, "", 308, 40, 78, 8},
    {importItem::minimumLabel, K::text, "Min:", 280, 56, 29, 8},
    {importItem::minimum, K::text, "", 309, 56, 78, 8},
    {importItem::maximumLabel, K::text, "Max:", 280, 66, 28, 8},
    {importItem::maximum, K::text, "", 308, 66, 78, 8},
    {importItem::meanLabel, K::text, "Mean:", 280, 83, 27, 10},
    {importItem::mean, K::text, "", 308, 83, 78, 10},
    {importItem::stdDevLabel, K::text, "STDEV:", 280, 93, 27, 10},
    {importItem::stdDev, K::text, "", 308, 93, 78, 10},
    {importItem::readoutXLabel, K::text, "X:", 280, 112, 27, 8},
    {importItem::readoutX, K::text, "", 308, 112, 78, 8},
    {importItem::readoutYLabel, K::text, "Y: ", 280, 122, 27, 8},
    {importItem::readoutY, K::text, "", 308, 122, 78, 8},
    {importItem::readoutValueLabel, K::text, "Value:", 280, 134, 27, 8},
    {importItem::readoutValue, K::text, "", 308, 134, 78, 8},
    {importItem::apply, K::button, "Apply", 276, 328, 59, 12},
    {importItem::stretchGroup, K::groupBox, "Stretch function", 276, 152, 116, 52},
    {importItem::stretchList, K::dropDownList, "", 282, 165, 104, 15},
    {importItem::stretchALabel, K::centeredText, "a =", 282, 185, 15, 8},
    {importItem::stretchA, K::edit, "", 301, 183, 85, 12},
    {importItem::channelsGroup, K::groupBox, "Channels", 276, 210, 116, 36},
    {importItem::eightBit, K::radioButton, "8 bit", 282, 222, 108, 10},
    {importItem::sixteenBit, K::radioButton, "16 bit", 282, 233, 108, 10},
    {importItem::blackEdit, K::edit, "", 276, 342, 61, 12},
    {importItem::blackEditLabel, K::text, "Black level", 341, 344, 47, 8},
    {importItem::whiteEdit, K::edit, "", 276, 356, 62, 12},
    {importItem::whiteEditLabel, K::text, "White level", 341, 359, 47, 8},
    {importItem::preview, K::checkBox, "Preview", 396, 40, 65, 14},
    {importItem::marksLabel, K::text, "Mark pixels in preview:", 397, 65, 57, 18},
    {importItem::markUndefined, K::multiLineCheckBox, "Undefined (red)", 396, 86, 65, 17},
    {importItem::markWhiteClip, K::multiLineCheckBox, "White clipping (green)", 396, 108, 65, 21},
    {importItem::markBlackClip, K::multiLineCheckBox, "Black clipping (blue)", 396, 129, 65, 19},
    {importItem::axisCaption, K::text, "Y-axis scale in histogram:", 397, 156, 65, 19},
    {importItem::linearAxis, K::radioButton, "Linear", 408, 175, 54, 10},
    {importItem::logarithmicAxis, K::radioButton, "Logarithmic", 408, 187, 54, 10},
    {importItem::nullValuesGroup, K::groupBox, "Null values", 276, 252, 116, 36},
    {importItem::blackNulls, K::radioButton, "Black", 282, 265, 108, 10},
    {importItem::transparentNulls, K::radioButton, "Transparent", 282, 276, 108, 10},
};

// The about box: one picture that fills it.
constexpr ItemTemplate aboutItems[] = {
    {aboutItem::picture, K::picture, "", 0, 0, 400, 246, aboutBitmapId},
};

// One row per dialog: resource id, whether it has a caption, width, height, font name, font size,
// items and their count. The count comes from std::size, so a row added to an item table is
// carried along without a change here. The ids must differ, since the archive refuses a second
// dialog under the same id. The about dialog measures 400 by 246, the same as its picture at 0, 0;
// change both together, or the picture no longer fills the box.
constexpr DialogTemplate templates[] = {
    {aboutDialogId, false, 400, 246, "MS Shell Dlg", 8, aboutItems, std::size(aboutItems)},
    {importDialogId, true, 465, 370, "MS Shell Dlg", 8, importItems, std::size(importItems)},
};

}  // namespace

// The list only points at the tables above, which are constants that last as long as the program,
// so callers may keep it and have nothing to free. Its begin and end let a range-based for walk
// the dialogs in table order, which is also the order they are written in.
DialogTemplateList dialogTemplates()
{
    return {templates, std::size(templates)};
}
