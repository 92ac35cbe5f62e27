#include "DialogTemplates.h"

#include <iterator>

namespace {

using K = ItemKind;

// The import dialog: preview and histogram on the left, the image's facts
// and the stretch and output choices in the middle, OK, Cancel and the
// preview options on the right.
constexpr ItemTemplate importItems[] = {
    {1, K::defaultButton, "OK", 396, 4, 65, 14},
    {2, K::button, "Cancel", 396, 22, 65, 14},
    {3, K::pane, "", 4, 4, 268, 210},
    {4, K::pane, "", 4, 217, 268, 4},
    {5, K::button, "-", 99, 222, 12, 12},
    {6, K::centeredText, "100%", 113, 225, 33, 8},
    {7, K::button, "+", 149, 222, 12, 12},
    {8, K::text, "", 4, 222, 10, 12},
    {9, K::text, "", 4, 222, 46, 12},
    {10, K::pane, "", 4, 236, 268, 94},
    {11, K::text, "Static", 4, 332, 42, 9},
    {12, K::text, "Static", 234, 332, 38, 8},
    {13, K::slider, "Slider1", 4, 342, 268, 12},
    {14, K::slider, "Slider2", 4, 356, 268, 12},
    {15, K::dropDownList, "", 276, 4, 116, 12},
    {16, K::groupBox, "Image statistics", 276, 20, 116, 129},
    {17, K::text, "Width:", 280, 30, 28, 8},
    {18, K::text, "", 308, 30, 78, 8},
    {19, K::text, "Height:", 280, 40, 28, 8},
    {20, K::text, "", 308, 40, 78, 8},
    {23, K::text, "Min:", 280, 56, 29, 8},
    {22, K::text, "", 309, 56, 78, 8},
    {21, K::text, "Max:", 280, 66, 28, 8},
    {24, K::text, "", 308, 66, 78, 8},
    {26, K::text, "Mean:", 280, 83, 27, 10},
    {27, K::text, "", 308, 83, 78, 10},
    {28, K::text, "STDEV:", 280, 93, 27, 10},
    {29, K::text, "", 308, 93, 78, 10},
    {30, K::text, "X:", 280, 112, 27, 8},
    {31, K::text, "", 308, 112, 78, 8},
    {32, K::text, "Y: ", 280, 122, 27, 8},
    {33, K::text, "", 308, 122, 78, 8},
    {34, K::text, "Value:", 280, 134, 27, 8},
    {35, K::text, "", 308, 134, 78, 8},
    {25, K::button, "Apply", 276, 328, 59, 12},
    {36, K::groupBox, "Stretch function", 276, 152, 116, 52},
    {37, K::dropDownList, "", 282, 165, 104, 15},
    {38, K::centeredText, "a =", 282, 185, 15, 8},
    {39, K::edit, "", 301, 183, 85, 12},
    {40, K::groupBox, "Channels", 276, 210, 116, 36},
    {41, K::radioButton, "8 bit", 282, 222, 108, 10},
    {42, K::radioButton, "16 bit", 282, 233, 108, 10},
    {43, K::edit, "", 276, 342, 61, 12},
    {44, K::text, "Black level", 341, 344, 47, 8},
    {45, K::edit, "", 276, 356, 62, 12},
    {46, K::text, "White level", 341, 359, 47, 8},
    {47, K::checkBox, "Preview", 396, 40, 65, 14},
    {48, K::text, "Mark pixels in preview:", 397, 65, 57, 18},
    {49, K::multiLineCheckBox, "Undefined (red)", 396, 86, 65, 17},
    {50, K::multiLineCheckBox, "White clipping (green)", 396, 108, 65, 21},
    {51, K::multiLineCheckBox, "Black clipping (blue)", 396, 129, 65, 19},
    {52, K::text, "Y-axis scale in histogram:", 397, 156, 65, 19},
    {53, K::radioButton, "Linear", 408, 175, 54, 10},
    {54, K::radioButton, "Logarithmic", 408, 187, 54, 10},
    {55, K::groupBox, "Null values", 276, 252, 116, 36},
    {56, K::radioButton, "Black", 282, 265, 108, 10},
    {57, K::radioButton, "Transparent", 282, 276, 108, 10},
};

// The about box: one picture that fills it.
constexpr ItemTemplate aboutItems[] = {
    {1, K::picture, "", 0, 0, 400, 246, aboutBitmapResource},
};

constexpr DialogTemplate templates[] = {
    {aboutDialogResource, false, 400, 246, "MS Shell Dlg", 8, aboutItems, std::size(aboutItems)},
    {importDialogResource, true, 465, 370, "MS Shell Dlg", 8, importItems, std::size(importItems)},
};

}  // namespace

DialogTemplateList dialogTemplates()
{
    return {templates, std::size(templates)};
}
