// The statistics texts: size and pointer readouts as integers, the
// plane's values in stretched units through the dialog's number texts.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "DialogBarrier.h"
#include "DialogFixture.h"
#include "NumberText.h"
#include "ModuleDialogs.h"

namespace {

// Checks what the dialog's size, statistics and pointer fields show, and how they are set up to
// format numbers. Each test opens a plane, runs the init and reads the items inside its callback.
// Sizes and pointer positions carry their own number units and range, whereas plane values go
// through the formatValueText callback, which also yields the exponent form and the word for
// undefined values.
constexpr int32_t widthValue = importItem::width;
constexpr int32_t heightValue = 20;
constexpr int32_t minimumValue = importItem::minimum;
constexpr int32_t maximumValue = importItem::maximum;
constexpr int32_t meanValue = importItem::mean;
constexpr int32_t stdDevValue = importItem::stdDev;
constexpr int32_t readoutX = importItem::readoutX;
constexpr int32_t readoutY = importItem::readoutY;
constexpr int32_t readoutValue = importItem::readoutValue;
constexpr int32_t stretchList = importItem::stretchList;
constexpr int32_t blackEdit = importItem::blackEdit;
constexpr int32_t whiteEdit = importItem::whiteEdit;

constexpr int32_t integerUnits = 10;
constexpr int32_t logEntry = 1;

using StatisticsDisplayTest = DialogTest;

TEST_F(StatisticsDisplayTest, SizeAndPointerReadoutsAreIntegers)
{
    openFile({{16, {512, 256}, std::vector<double>(512 * 256, 3.0)}});
    runInit([&] {

        // A size field's range is the single value it shows, while a pointer field's range runs
        // from 0 to the plane's width or height.
        const struct {
            int32_t item;
            const char* text;
            float minimum;
            float maximum;
        } integers[] = {{widthValue, "512", 512, 512},
                        {heightValue, "256", 256, 256},
                        // Blank until the pointer is over the picture.
                        {readoutX, "", 0, 512},
                        {readoutY, "", 0, 256}};
        for (const auto& shown : integers) {
            SCOPED_TRACE(shown.item);
            const DialogItem& shownItem = item(shown.item);
            EXPECT_EQ(shownText(shown.item), shown.text);
            EXPECT_EQ(shownItem.numberUnits, integerUnits);
            EXPECT_EQ(shownItem.justify, lumoJustifyRight);
            EXPECT_EQ(shownItem.minimum(), shown.minimum);
            EXPECT_EQ(shownItem.maximum(), shown.maximum);
        }
        // These fields get their text from the callback, so numberUnits stays 0, unlike in the
        // integer fields above.
        for (int32_t number : {minimumValue, maximumValue, meanValue, stdDevValue, readoutValue}) {
            SCOPED_TRACE(number);
            const DialogItem& shownItem = item(number);
            EXPECT_EQ(shownItem.floatToText(), guarded<&formatValueText>);
            EXPECT_EQ(shownItem.numberUnits, 0);
            EXPECT_EQ(shownItem.justify, lumoJustifyRight);
        }
    });
}

TEST_F(StatisticsDisplayTest, ValuesAreInStretchedUnits)
{
    // 1 to 1000: the log range is 0 to 3.
    openFile({{-32, {40, 25}, ramp(1000, 1.0)}});
    runInit([&] {
        EXPECT_EQ(shownText(minimumValue), "1.00");
        EXPECT_EQ(shownText(maximumValue), "1000.00");
        // The mean of the ramp is (1 + 1000) / 2 = 500.5.
        EXPECT_EQ(shownText(meanValue), "500.50");

        // Choosing the entry must refresh the texts without another init: log10(1) = 0 and
        // log10(1000) = 3.
        choose(stretchList, logEntry);
        EXPECT_EQ(shownText(minimumValue), "0.00");
        EXPECT_EQ(shownText(maximumValue), "3.00");
    });
}

TEST_F(StatisticsDisplayTest, SmallStatisticsInExponentForm)
{
    // Mean 0.004 and standard deviation 0.004.
    openFile({{-64, {2, 1}, {0.008, 0.0}}});
    runInit([&] {
        EXPECT_EQ(shownText(meanValue), "4.00e-03");
        // Both samples lie 0.004 from the mean, so dividing the squares by the count gives 0.004.
        // Dividing by the count less one would give 5.66e-03 and fail here.
        EXPECT_EQ(shownText(stdDevValue), "4.00e-03");
    });
}

TEST_F(StatisticsDisplayTest, APlaneWithoutADefinedSampleShowsNoNumbers)
{
    // All 12 samples are NaN, so there is no minimum or maximum to derive levels from either, and
    // the black and white edits must read the same as the statistics.
    openFile({{-32, {4, 3}, std::vector<double>(12, std::numeric_limits<double>::quiet_NaN())}});
    runInit([&] {
        for (int32_t number : {minimumValue, maximumValue, meanValue, stdDevValue, blackEdit, whiteEdit})
            EXPECT_EQ(shownText(number), "Undefined") << number;
    });
}

TEST_F(StatisticsDisplayTest, WideValuesKeepTheirSigns)
{
    // Both values fit a 32-bit float, whose rounding of 1e30 is far too small to show in three
    // digits.
    openFile({{-32, {2, 1}, {-1e30, 1e30}}});
    runInit([&] {
        EXPECT_EQ(shownText(minimumValue), "-1.00e+30");
        EXPECT_EQ(shownText(maximumValue), "1.00e+30");
    });
}

}  // namespace
