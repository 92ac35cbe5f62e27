// The module's dialogs as their resources number them: the dialog and
// bitmap resource ids and every item number. The dialog templates, the
// dialog code and the tests all read these.
#pragma once

#include <cstdint>

inline constexpr int32_t aboutDialogId = 16000;
inline constexpr int32_t importDialogId = 16001;
// The picture the about box shows.
inline constexpr int32_t aboutBitmapId = 1;

namespace aboutItem {

inline constexpr int32_t picture = 1;

}  // namespace aboutItem

namespace importItem {

inline constexpr int32_t ok = 1;
inline constexpr int32_t cancel = 2;
inline constexpr int32_t previewPane = 3;
inline constexpr int32_t progressStrip = 4;
inline constexpr int32_t zoomOut = 5;
inline constexpr int32_t zoomLabel = 6;
inline constexpr int32_t zoomIn = 7;
inline constexpr int32_t spare = 8;  // an empty text the module never uses
inline constexpr int32_t histogramAxisLabel = 9;
inline constexpr int32_t histogramPane = 10;
inline constexpr int32_t lowEnd = 11;   // the level at the sliders' left end
inline constexpr int32_t highEnd = 12;  // the level at their right end
inline constexpr int32_t blackSlider = 13;
inline constexpr int32_t whiteSlider = 14;
inline constexpr int32_t planeList = 15;
inline constexpr int32_t statisticsGroup = 16;
inline constexpr int32_t widthLabel = 17;
inline constexpr int32_t width = 18;
inline constexpr int32_t heightLabel = 19;
inline constexpr int32_t height = 20;
inline constexpr int32_t maximumLabel = 21;
inline constexpr int32_t minimum = 22;
inline constexpr int32_t minimumLabel = 23;
inline constexpr int32_t maximum = 24;
inline constexpr int32_t apply = 25;
inline constexpr int32_t meanLabel = 26;
inline constexpr int32_t mean = 27;
inline constexpr int32_t stdDevLabel = 28;
inline constexpr int32_t stdDev = 29;
inline constexpr int32_t readoutXLabel = 30;
inline constexpr int32_t readoutX = 31;
inline constexpr int32_t readoutYLabel = 32;
inline constexpr int32_t readoutY = 33;
inline constexpr int32_t readoutValueLabel = 34;
inline constexpr int32_t readoutValue = 35;
inline constexpr int32_t stretchGroup = 36;
inline constexpr int32_t stretchList = 37;
inline constexpr int32_t stretchALabel = 38;
inline constexpr int32_t stretchA = 39;
inline constexpr int32_t channelsGroup = 40;
inline constexpr int32_t eightBit = 41;
inline constexpr int32_t sixteenBit = 42;
inline constexpr int32_t blackEdit = 43;
inline constexpr int32_t blackEditLabel = 44;
inline constexpr int32_t whiteEdit = 45;
inline constexpr int32_t whiteEditLabel = 46;
inline constexpr int32_t preview = 47;
inline constexpr int32_t marksLabel = 48;
inline constexpr int32_t markUndefined = 49;
inline constexpr int32_t markWhiteClip = 50;
inline constexpr int32_t markBlackClip = 51;
inline constexpr int32_t axisCaption = 52;
inline constexpr int32_t linearAxis = 53;
inline constexpr int32_t logarithmicAxis = 54;
inline constexpr int32_t nullValuesGroup = 55;
inline constexpr int32_t blackNulls = 56;
inline constexpr int32_t transparentNulls = 57;

}  // namespace importItem
