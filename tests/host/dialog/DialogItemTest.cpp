// Items of a running dialog: their pixel bounds, 32-bit values within
// their ranges, and the texts that show them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "DialogTemplates.h"

namespace {

using ItemTest = DialogFixture;

// Asks the Item suite for the bounds, as a module would. The rectangle starts zeroed, so a call
// that wrote nothing would show up as a size of 0.
LumoRect boundsOf(ModalDialog& dialog, int32_t number)
{
    LumoRect bounds{};
    lumoItemSuiteTable.getBounds(DialogFixture::item(dialog, number), &bounds);
    return bounds;
}

TEST_F(ItemTest, ImportDialogHasItemsOneTo57WithPanesInPixels)
{
    run(importDialogId, [](ModalDialog& dialog) {
        for (int32_t number = 1; number <= 57; ++number)
            EXPECT_NE(item(dialog, number), nullptr) << "item " << number;
        EXPECT_EQ(item(dialog, 58), nullptr);
        // Together with the loop, the count rules out extra items: 57 numbers were found and there
        // are exactly 57 items, so none has a number outside 1 to 57.
        EXPECT_EQ(dialog.items().size(), 57u);

        // 268 x 210 and 268 x 94 dialog units at 1.5 and 1.625 pixels per unit.
        LumoRect preview = boundsOf(dialog, 3);
        // Sizes are rounded to the nearest pixel: 268 x 1.5 is exactly 402, 210 x 1.625 = 341.25
        // gives 341, and 94 x 1.625 = 152.75 gives 153 below.
        EXPECT_EQ(preview.right - preview.left, 402);
        EXPECT_EQ(preview.bottom - preview.top, 341);
        LumoRect histogram = boundsOf(dialog, 10);
        EXPECT_EQ(histogram.right - histogram.left, 402);
        EXPECT_EQ(histogram.bottom - histogram.top, 153);
        EXPECT_EQ(boundsOf(dialog, 13).right - boundsOf(dialog, 13).left, 402);

        LumoRect window{};
        lumoDialogSuiteTable.getBounds(&dialog, &window);
        EXPECT_EQ(window.right - window.left, 697);
        EXPECT_EQ(window.bottom - window.top, 601);
    });
}

// One value offered to an item with a range. The value is a double so that it can hold more
// precision than the item keeps; integer selects setIntValue over setFloatValue.
struct ValueCase {
    const char* name;
    float minimum, maximum;
    double value;
    bool integer;
    float expected;
};

// GoogleTest finds this overload by argument type and uses it to print the parameter, which
// otherwise would appear as raw bytes.
void PrintTo(const ValueCase& c, std::ostream* out)
{
    *out << c.name;
}

class ValueTest : public DialogFixture, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ValueTest, KeptAsFloatWithinRange)
{
    const ValueCase& c = GetParam();
    run(importDialogId, [&](ModalDialog& dialog) {
        LumoItem edit = item(dialog, 43);
        // The range is in place before the value arrives, so the limits are applied by the value
        // setter itself. With a minimum of 5 above a maximum of 1, the value 3 is expected to end
        // at 5: the minimum wins.
        lumoItemSuiteTable.setMinFloatValue(edit, c.minimum);
        lumoItemSuiteTable.setMaxFloatValue(edit, c.maximum);
        if (c.integer)
            lumoItemSuiteTable.setIntValue(edit, static_cast<int32_t>(c.value));
        else
            lumoItemSuiteTable.setFloatValue(edit, static_cast<float>(c.value));
        float stored = lumoItemSuiteTable.getFloatValue(edit);
        // NaN compares unequal to itself, so an equality check could not pass here. The case
        // expects NaN to be stored unchanged rather than moved to either limit.
        if (std::isnan(c.expected))
            EXPECT_TRUE(std::isnan(stored));
        else
            EXPECT_EQ(stored, c.expected);
    });
}

constexpr float unlimited = FLT_MAX;
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// Floats near 1234567 are 0.125 apart, so 1234567.891 is kept as 1234567.875. 16777217 is 2^24 +
// 1, the first integer a float cannot hold, and becomes 16777216. Infinity is limited like other
// values that are too large, ending at FLT_MAX.
INSTANTIATE_TEST_SUITE_P(
    Items, ValueTest,
    ::testing::Values(ValueCase{"single precision", -unlimited, unlimited, 1234567.891, false, 1234567.875f},
                      ValueCase{"integer beyond 2^24", -unlimited, unlimited, 16777217, true, 16777216.0f},
                      ValueCase{"above the maximum", 0.0f, 2.0f, 5.0, false, 2.0f},
                      ValueCase{"below the minimum", 0.0f, 2.0f, -3.0, false, 0.0f},
                      ValueCase{"minimum above maximum", 5.0f, 1.0f, 3.0, false, 5.0f},
                      ValueCase{"infinity", -unlimited, unlimited, HUGE_VAL, false, FLT_MAX},
                      ValueCase{"undefined", 0.0f, 1.0f, std::nan(""), false, nan}),
    [](const ::testing::TestParamInfo<ValueCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in parameter names, so "integer
        // beyond 2^24" becomes "integer_beyond_2_24". Names must still differ after this
        // replacement.
        std::string name = info.param.name;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// Values passed to bracketed, in call order. The suite takes a plain function, which can capture
// nothing, so the log lives outside the test and the test clears it first.
std::vector<float> formatted;

// Shows a value in a form the default text would not have, such as "<0.5>", so the text reveals
// which procedure printed it. The log also exposes calls that leave the text the same.
LumoBoolean bracketed(LumoItem, float value, char* text)
{
    formatted.push_back(value);
    std::snprintf(text, lumoNumberTextCapacity, "<%g>", static_cast<double>(value));
    return 1;
}

TEST_F(ItemTest, EveryValueShownIsPrintedByTheNumberToTextProcedure)
{
    formatted.clear();
    run(importDialogId, [](ModalDialog& dialog) {
        LumoItem minimum = item(dialog, 22);
        lumoItemSuiteTable.setIntValue(minimum, 512);
        EXPECT_EQ(dialog.item(22).text, "512");
        lumoItemSuiteTable.setFloatValue(minimum, 0.5f);
        EXPECT_EQ(dialog.item(22).text, "0.5");

        // A value already shown is shown again through a procedure installed later.
        lumoItemSuiteTable.setFloatToTextProc(minimum, bracketed);
        EXPECT_EQ(dialog.item(22).text, "<0.5>");
        lumoItemSuiteTable.setFloatValue(minimum, 2.5f);
        EXPECT_EQ(dialog.item(22).text, "<2.5>");
        // A narrower range that moves the value shows it again; one that does not, not.
        lumoItemSuiteTable.setMaxFloatValue(minimum, 10.0f);
        // The maximum of 10 leaves 2.5 alone, while the maximum of 1 pulls it down to 1 and so
        // prints it.
        lumoItemSuiteTable.setMaxFloatValue(minimum, 1.0f);
        EXPECT_EQ(dialog.item(22).text, "<1>");
        // Three entries for four possible occasions: installing the procedure printed 0.5, the
        // setter 2.5 and the second maximum 1. A fourth entry would mean the first maximum had
        // printed an unchanged value.
        EXPECT_EQ(formatted, (std::vector<float>{0.5f, 2.5f, 1.0f}));

        // Text that never showed a value keeps its resource text, and so
        // does text set in place of a value.
        lumoItemSuiteTable.setFloatToTextProc(item(dialog, 11), bracketed);
        EXPECT_EQ(dialog.item(11).text, "Static");
        // Setting text detaches the display from the number: installing the procedure again would
        // otherwise bring back "<1>".
        lumoItemSuiteTable.setText(minimum, "");
        lumoItemSuiteTable.setFloatToTextProc(minimum, bracketed);
        EXPECT_EQ(dialog.item(22).text, "");
    });
}

// Notifications in order, each as item number and origin, such as "43 user". Kept outside the test
// for the plain function below, and cleared by the test.
std::vector<std::string> notifications;

// Anything that is not a user change is logged as "program", so an unexpected kind of notification
// still alters the list the test compares.
void recordNotification(LumoItem item, LumoNotifier notifier)
{
    bool byUser = lumoNotifierSuiteTable.isNotifierType(notifier, lumoUserChangedNotifier) != 0;
    notifications.push_back(std::to_string(lumoItemSuiteTable.getItemNumber(item)) + (byUser ? " user" : " program"));
}

// Doubles what is typed; refuses text that starts with 'x'.
LumoBoolean doubled(LumoItem, const char* text, float* value)
{
    // Returning 0 refuses the text and leaves the output value unwritten; the caller must go by
    // the result.
    if (text[0] == 'x')
        return 0;
    *value = static_cast<float>(std::atof(text) * 2);
    return 1;
}

TEST_F(ItemTest, TypedTextGoesThroughTheTextToNumberProcedureAndStaysInRange)
{
    notifications.clear();
    run(importDialogId, [](ModalDialog& dialog) {
        LumoItem black = item(dialog, 43);
        lumoItemSuiteTable.setTextToFloatProc(black, doubled);
        lumoItemSuiteTable.setFloatToTextProc(black, bracketed);
        lumoItemSuiteTable.setNotifyProc(black, recordNotification);
        lumoItemSuiteTable.setMinFloatValue(black, 0.0f);
        lumoItemSuiteTable.setMaxFloatValue(black, 100.0f);

        // The typed 12.5 is doubled to 25, lies within 0 to 100, and is then printed by bracketed,
        // so both procedures take part in a single entry.
        act(dialog, "type 43 \"12.5\"");
        EXPECT_EQ(lumoItemSuiteTable.getFloatValue(black), 25.0f);
        EXPECT_EQ(dialog.item(43).text, "<25>");
        act(dialog, "type 43 \"400\"");
        // The range applies after conversion: 400 becomes 800, which is limited to 100.
        EXPECT_EQ(lumoItemSuiteTable.getFloatValue(black), 100.0f);
        // A refused text is not committed: the old value shows again, nobody is told.
        act(dialog, "type 43 \"x\"");
        EXPECT_EQ(lumoItemSuiteTable.getFloatValue(black), 100.0f);
        EXPECT_EQ(dialog.item(43).text, "<100>");
        // Only the two accepted entries were reported. The range setters also ran with the
        // notification procedure installed, and they left no "program" entry.
        EXPECT_EQ(notifications, (std::vector<std::string>{"43 user", "43 user"}));

        // Without a procedure the text must be one decimal number.
        act(dialog, "type 45 \" 7.5 \"");
        // Blanks around the number are allowed, but trailing letters make the whole text refused,
        // so "12abc" leaves 7.5 in place instead of becoming 12.
        EXPECT_EQ(dialog.item(45).value(), 7.5f);
        act(dialog, "type 45 \"12abc\"");
        EXPECT_EQ(dialog.item(45).value(), 7.5f);
    });
}

// One call's arguments and the text it must give. maxLength counts the terminating zero: 1234.5 in
// 4 bytes is cut to "123". Without trimZeros the decimals are filled up, so 2.5 with 2 decimals
// gives "2.50".
struct NumberTextCase {
    float value;
    int32_t maxLength, maxDecimals;
    bool trimZeros, percent;
    const char* expected;
};

// Labels a failing case by its value and wanted text, such as "6.25 -> 6.25%".
void PrintTo(const NumberTextCase& c, std::ostream* out)
{
    *out << c.value << " -> " << c.expected;
}

class NumberTextTest : public ::testing::TestWithParam<NumberTextCase> {};

TEST_P(NumberTextTest, BasicSuiteNumberToText)
{
    const NumberTextCase& c = GetParam();
    char text[16];
    // Filled with a visible character so that the terminating zero must come from the call and not
    // from bytes that happened to be zero.
    std::fill(std::begin(text), std::end(text), '#');
    lumoNumberToText(c.value, text, c.maxLength, c.maxDecimals, c.trimZeros, c.percent);
    EXPECT_STREQ(text, c.expected);
}

// The zoom label's arguments are 12 bytes, 6 decimals, trimmed, with a percent sign.
INSTANTIATE_TEST_SUITE_P(Basic, NumberTextTest,
                         ::testing::Values(NumberTextCase{100.0f, 12, 6, true, true, "100%"},
                                           NumberTextCase{6.25f, 12, 6, true, true, "6.25%"},
                                           NumberTextCase{400.0f, 12, 6, true, true, "400%"},
                                           NumberTextCase{12.5f, 12, 6, true, true, "12.5%"},
                                           NumberTextCase{2.5f, 12, 2, false, false, "2.50"},
                                           NumberTextCase{1234.5f, 4, 1, false, false, "123"}));

}  // namespace
