// The stretch and level controls: the slider mapping, the rules for typed
// levels and the edits' bookkeeping, and the way a change of function, a or
// levels travels through the dialog to the image and the preview.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "DialogState.h"
#include "StretchControls.h"
#include "ModuleDialogs.h"

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

constexpr int32_t lowEnd = importItem::lowEnd;
constexpr int32_t highEnd = importItem::highEnd;
constexpr int32_t blackSlider = importItem::blackSlider;
constexpr int32_t whiteSlider = importItem::whiteSlider;
constexpr int32_t applyButton = importItem::apply;
constexpr int32_t meanText = importItem::mean;
constexpr int32_t stdDevText = importItem::stdDev;
constexpr int32_t stretchList = importItem::stretchList;
constexpr int32_t stretchA = importItem::stretchA;
constexpr int32_t blackEdit = importItem::blackEdit;
constexpr int32_t whiteEdit = importItem::whiteEdit;

constexpr int32_t logEntry = 1;

// Sliders 400 pixels wide over the levels 10 to 50.
LevelScale scaleOver(double low, double high, double sliderSpan = 400.0)
{
    LevelScale scale;
    scale.spanLow = low;
    scale.spanHigh = high;
    // Position 0 stands for the low end of the range. The type limits keep the defaults of
    // LevelScale unless a test sets them.
    scale.valueOrigin = low;
    scale.sliderSpan = sliderSpan;
    return scale;
}

TEST(LevelScaleTest, OneStepPerSliderPixelAcrossTheStretchedRange)
{
    const LevelScale scale = scaleOver(10.0, 50.0);
    // The step is (50 - 10) / 400 = 0.1, so position 150 stands for 10 + 150 * 0.1 = 25, and the
    // level 25 leads back to 150.
    EXPECT_DOUBLE_EQ(valuePerStep(scale), 0.1);
    EXPECT_DOUBLE_EQ(levelAtPosition(scale, 0.0), 10.0);
    EXPECT_DOUBLE_EQ(levelAtPosition(scale, 400.0), 50.0);
    EXPECT_DOUBLE_EQ(levelAtPosition(scale, 150.0), 25.0);
    EXPECT_DOUBLE_EQ(positionOfLevel(scale, 25.0), 150.0);
    // Levels outside the range lie beyond the ends; the dialog manager stops the slider there.
    EXPECT_DOUBLE_EQ(positionOfLevel(scale, 5.0), -50.0);
}

TEST(LevelScaleTest, SliderWithoutWidthHasStepOne)
{
    const LevelScale scale = scaleOver(10.0, 50.0, 0.0);
    // A width of 0 would divide the range by zero. The step 1 keeps both directions usable: the
    // level 12 lies 12 - 10 = 2 steps from the origin.
    EXPECT_EQ(valuePerStep(scale), 1.0);
    EXPECT_DOUBLE_EQ(positionOfLevel(scale, 12.0), 2.0);
}

TEST(LevelScaleTest, EmptyRangePlacesLevelsAtTheEnds)
{
    // A constant plane: the step is 0, every position stands for the one level.
    const LevelScale scale = scaleOver(7.0, 7.0);
    // With a step of 0 the position cannot be found by dividing by it, so the level is only
    // compared with the single value of the range.
    EXPECT_EQ(valuePerStep(scale), 0.0);
    EXPECT_EQ(levelAtPosition(scale, 0.0), 7.0);
    EXPECT_EQ(levelAtPosition(scale, 400.0), 7.0);

    // Levels at or below the value go to position 0 and levels above it to the far end. NaN
    // compares false with everything and must still give a defined position, 0.
    const struct {
        double level;
        double position;
    } cases[] = {{7.0, 0.0}, {6.0, 0.0}, {8.0, 400.0}, {nan, 0.0}};
    for (const auto& c : cases)
        EXPECT_EQ(positionOfLevel(scale, c.level), c.position) << c.level;
}

TEST(LevelScaleTest, EditLimitsWidenTheTypeRangeToTheStretchedRange)
{
    // The limits take the smaller of the two lower ends and the larger of the two upper ends. Here
    // the stretched range widens the bottom to -1.5, and the type keeps the top at 255.
    LevelScale scale = scaleOver(-1.5, 0.38);
    scale.typeMin = 0.0;
    scale.typeMax = 255.0;
    double lowest = 0.0;
    double highest = 0.0;
    levelLimits(scale, lowest, highest);
    EXPECT_EQ(lowest, -1.5);
    EXPECT_EQ(highest, 255.0);

    // The opposite case: the type keeps the bottom at 0, and the stretched range raises the top to
    // 300.
    scale = scaleOver(3.0, 300.0);
    scale.typeMin = 0.0;
    scale.typeMax = 255.0;
    levelLimits(scale, lowest, highest);
    EXPECT_EQ(lowest, 0.0);
    EXPECT_EQ(highest, 300.0);
}

TEST(TypedLevelRuleTest, CrossingIsRefusedAndTheLimitBrings)
{
    // The optional separates a refusal from a level: an empty result means the typed number is to
    // be dropped, while a number past the limit is still accepted and brought to the limit.
    const struct {
        double typed, other, limit;
        std::optional<double> black;
    } cases[] = {
        // typed, the other level, the limit; the black level it gives.
        {15.0, 20.0, 0.0, 15.0},          // within everything: kept
        {20.0, 20.0, 0.0, 20.0},          // equal: a threshold
        {25.0, 20.0, 0.0, std::nullopt},  // crossing: refused
        {-5.0, 20.0, 0.0, 0.0},           // below the limit: at the limit
        {5.0, nan, 0.0, std::nullopt},    // no other level to be below
    };
    for (const auto& c : cases) {
        // A typed level equal to the other one is allowed; only going past it is a crossing.
        // Negating all three numbers turns "black not above white" into "white not below black",
        // so one table serves both rules.
        EXPECT_EQ(typedBlackLevel(c.typed, c.other, c.limit), c.black) << c.typed << " against " << c.other;
        // The mirror for white, with signs turned.
        const std::optional<double> white = typedWhiteLevel(-c.typed, -c.other, -c.limit);
        // Both results have to agree on being empty before their values are compared.
        EXPECT_EQ(white.has_value(), c.black.has_value()) << c.typed << " against " << c.other;
        // Reading an empty optional is undefined, so the values are compared only when both are
        // present.
        if (white && c.black) {
            EXPECT_EQ(*white, -*c.black) << c.typed << " against " << c.other;
        }
    }
}

TEST(LevelEditStateTest, OnlyTheReleaseOfASliderLeavesARenderPending)
{
    const struct {
        int32_t action;
        int32_t pending;
    } cases[] = {{lumoTrackPressed, 0}, {lumoTrackDragged, 0}, {lumoTrackMoved, 0}, {lumoTrackReleased, 1}};
    for (const auto& c : cases) {
        // The state starts at the opposite of the expected value, so noteSliderAction has to write
        // the field in every case, also when it clears it.
        LevelEditState state{1 - c.pending};
        noteSliderAction(state, c.action);
        EXPECT_EQ(state.previewPending, c.pending) << c.action;
    }
}

TEST(DialogValueTest, NumbersPassAsSinglePrecision)
{
    // The results are widened back to double so that the comparison is exact and shows the loss:
    // 0.1 as a float is not the double 0.1.
    EXPECT_EQ(static_cast<double>(dialogValue(1234567.891)), 1234567.875);
    EXPECT_EQ(static_cast<double>(dialogValue(0.1)), static_cast<double>(0.1f));
}

// 100 samples 1 to 100: mean 50.5, standard deviation sqrt((100^2 - 1) / 12).
class LevelControlsTest : public DialogTest {
protected:
    // The 20 by 5 plane holds 100 consecutive numbers from offset on: 1 to 100 by default, 10 to
    // 109 with the offset 10.
    void openRamp(int bitpix = -32, double offset = 1.0)
    {
        openFile({{bitpix, {20, 5}, ramp(100, offset)}});
    }

    // The edit's value is a float. Widening it to double loses nothing, so it can be compared
    // exactly with the level that the image holds.
    double editValue(int32_t number) { return item(number).value(); }
    // The sliders' width in pixels, their range: 402 as the template places them.
    double sliderWidth() { return item(blackSlider).width(); }
    // The pointer is dereferenced unchecked, so this may be called only once the dialog has
    // created its histogram, as inside runInit.
    Histogram& histogram() { return *dialogState::histogram; }

    // These two describe the ramp with its default offset. Another offset moves the mean, 59.5 for
    // an offset of 10, and leaves the deviation as it is.
    const double mean = 50.5;
    const double stdDev = std::sqrt((100.0 * 100.0 - 1.0) / 12.0);
};

// The first levels are the mean minus and plus one standard deviation, 50.5 -/+ 28.87, so about
// 21.63 and 79.37. At a width of 402 the black slider then stands near (21.63 - 1) / (99 / 402),
// about 83.8.
TEST_F(LevelControlsTest, InitSetsTheFirstLevelsAndPlacesEveryControl)
{
    openRamp();
    runInit([&] {

        // The levels as the edits hold them, in single precision.
        EXPECT_EQ(image().blackLevel, dialogValue(mean - stdDev));
        EXPECT_EQ(image().whiteLevel, dialogValue(mean + stdDev));
        EXPECT_EQ(editValue(blackEdit), image().blackLevel);
        EXPECT_EQ(editValue(whiteEdit), image().whiteLevel);
        EXPECT_EQ(shownText(lowEnd), "1.00");
        EXPECT_EQ(shownText(highEnd), "100.00");
        // 99 levels over the slider's pixels.
        EXPECT_FLOAT_EQ(item(blackSlider).value(), (mean - stdDev - 1.0) / (99.0 / sliderWidth()));
        EXPECT_FLOAT_EQ(item(whiteSlider).value(), (mean + stdDev - 1.0) / (99.0 / sliderWidth()));
        // The slider's range is its width in pixels and not the range of levels, so a small
        // increment of 1 moves it by one pixel.
        EXPECT_EQ(item(blackSlider).maximum(), static_cast<float>(sliderWidth()));
        EXPECT_EQ(item(blackSlider).smallIncrement, 1.0f);
        EXPECT_EQ(item(blackSlider).trackMask, lumoTrackMaskAll);
        // The constant a has no effect on the linear function, so its edit is disabled and shows
        // 0.
        EXPECT_FALSE(item(stretchA).enabled);
        EXPECT_EQ(shownText(stretchA), "0.00");
        EXPECT_EQ(entryTexts(stretchList),
                  (std::vector<std::string>{"Linear", "log(image + a)", "sqrt(image + a)", "sqrt(log(image + a))",
                                            "log(log(image + a))"}));
        EXPECT_EQ(selectedIndex(stretchList), 0);
        // The init may draw the preview more than once, but it must not leave a render pending for
        // a later event.
        EXPECT_EQ(dialogState::levelEdit.previewPending, 0);
        EXPECT_GE(previewRedraws(), 1);
    });
}

TEST_F(LevelControlsTest, EveryCommittedLevelIsAppliedAndRendered)
{
    openRamp();
    runInit([&] {
        choose(stretchList, logEntry);
        // Committing the black level must leave the white one alone, so its value is kept for
        // comparison.
        const double white = image().whiteLevel;
        const int redraws = previewRedraws();

        // Also the first commit after a change of function.
        type(blackEdit, "0.5");
        EXPECT_EQ(image().blackLevel, 0.5);
        EXPECT_EQ(image().whiteLevel, white);
        EXPECT_EQ(histogram().blackLevel, 0.5);
        // log10 spans 0 to 2 over the slider's pixels.
        EXPECT_FLOAT_EQ(item(blackSlider).value(), static_cast<float>(0.5 / (2.0 / sliderWidth())));
        EXPECT_EQ(previewRedraws(), redraws + 1);

        // Each commit adds exactly one redraw, so a level must be neither held back until the next
        // event nor rendered twice.
        type(blackEdit, "0.25");
        EXPECT_EQ(image().blackLevel, 0.25);
        EXPECT_EQ(previewRedraws(), redraws + 2);
    });
}

TEST_F(LevelControlsTest, StretchChangeCarriesTheLevelsAndRespansTheSliders)
{
    openRamp();
    runInit([&] {
        // The linear levels are saved first, because choosing a function replaces them in the
        // image.
        const double linearBlack = image().blackLevel;
        const double linearWhite = image().whiteLevel;

        choose(stretchList, logEntry);
        EXPECT_EQ(image().stretchFunction, StretchFunction::Log);
        EXPECT_TRUE(item(stretchA).enabled);
        // The levels are passed through the new function and not derived again from the new
        // statistics: black goes from about 21.63 to log10(21.63), about 1.335. The result is
        // rounded to a float, as the edit holds it.
        EXPECT_EQ(image().blackLevel, dialogValue(std::log10(linearBlack)));
        EXPECT_EQ(image().whiteLevel, dialogValue(std::log10(linearWhite)));
        EXPECT_EQ(shownText(lowEnd), "0.00");
        EXPECT_EQ(shownText(highEnd), "2.00");
        // The mean of log10(1) ... log10(100) is log10(100!) / 100 = 1.5797.
        const double logMean = std::lgamma(101.0) / std::log(10.0) / 100.0;
        EXPECT_EQ(shownText(meanText), "1.58");
        // The histogram keeps its mean in double precision, which allows a far tighter tolerance
        // than the levels could meet.
        EXPECT_NEAR(histogram().mean, logMean, 1e-12);

        choose(stretchList, 0);
        EXPECT_FALSE(item(stretchA).enabled);
        // Back within a float's precision.
        EXPECT_FLOAT_EQ(image().blackLevel, linearBlack);
        // The levels were rounded to floats on the logarithmic side, so undoing the logarithm does
        // not give back the exact numbers.
        EXPECT_FLOAT_EQ(image().whiteLevel, linearWhite);
    });
}

TEST_F(LevelControlsTest, ChoosingTheSelectedFunctionChangesNothing)
{
    openRamp();
    runInit([&] {
        // The requests left by the init are cleared by hand, so that a request made by the
        // repeated choice would be visible below.
        dialogState::histogramRequest.stretched = false;
        dialogState::histogramRequest.setLevels = false;
        const int passes = histogramRedraws();
        const int renders = previewRedraws();

        choose(stretchList, 0);
        EXPECT_EQ(histogramRedraws(), passes);
        EXPECT_EQ(previewRedraws(), renders);
        EXPECT_FALSE(dialogState::histogramRequest.stretched);
        EXPECT_FALSE(dialogState::histogramRequest.setLevels);
        EXPECT_FALSE(item(stretchA).enabled);
        // The next typed level is applied as any other.
        type(blackEdit, "30");
        // The ignored choice must not leave anything behind that swallows or delays the next
        // commit.
        EXPECT_EQ(image().blackLevel, 30.0);
    });
}

TEST_F(LevelControlsTest, ChangingARunsAHistogramPass)
{
    openRamp();
    runInit([&] {
        choose(stretchList, logEntry);
        // The edit for a takes input only while a function that uses it is selected, so the
        // logarithm is chosen first.
        type(stretchA, "9");

        EXPECT_EQ(image().stretchA, 9.0);
        EXPECT_EQ(shownText(lowEnd), "1.00");  // log10(1 + 9)
        EXPECT_EQ(shownText(highEnd), "2.04");  // log10(100 + 9)

        // The same a again: no pass, and the levels stay where they are.
        const double black = image().blackLevel;
        const double white = image().whiteLevel;
        const int passes = histogramRedraws();
        const int renders = previewRedraws();
        // The text differs from the earlier "9" but the number is the same, so the decision to run
        // a pass must rest on the value and not on the text.
        type(stretchA, "9.0");
        EXPECT_EQ(histogramRedraws(), passes);
        EXPECT_EQ(previewRedraws(), renders);
        EXPECT_EQ(image().blackLevel, black);
        EXPECT_EQ(image().whiteLevel, white);
    });
}

// One drag: the slider that moves, the one it runs into, and the pointer positions of the press
// and of the end.
struct SliderDrag {
    int32_t moved;
    int32_t other;
    int32_t from;
    int32_t to;
};

void PrintTo(const SliderDrag& drag, std::ostream* out)
{
    *out << "slider " << drag.moved << " from " << drag.from << " to " << drag.to;
}

class SliderDragTest : public LevelControlsTest, public ::testing::WithParamInterface<SliderDrag> {};

TEST_P(SliderDragTest, SlidersStopAtEachOtherAndRenderOnRelease)
{
    // The parameter is not named drag, because that would hide the fixture's drag() called below.
    const SliderDrag& moving = GetParam();
    openRamp();
    runInit([&] {
        // The resting slider's position is read before the press, as the moving one must end up
        // exactly on it.
        const float stop = item(moving.other).value();
        const int redraws = previewRedraws();

        press(moving.moved, moving.from);
        // Pressing a slider takes the focus away from both edits.
        EXPECT_FALSE(item(blackEdit).active);
        EXPECT_FALSE(item(whiteEdit).active);
        // The pointer goes past the other slider, to 399 where white rests near 318, yet the
        // moving slider stops there and the two levels become equal.
        drag(moving.moved, moving.to);
        EXPECT_EQ(item(moving.moved).value(), stop);
        EXPECT_EQ(image().blackLevel, image().whiteLevel);
        EXPECT_EQ(histogram().blackLevel, histogram().whiteLevel);
        // During the drag the image and the histogram already follow the level, but the preview is
        // not drawn again.
        EXPECT_EQ(previewRedraws(), redraws);

        // The release marks a render as pending, and the redraw that follows clears the mark. One
        // more redraw with nothing pending shows that both steps took place.
        release(moving.moved, moving.to);
        EXPECT_EQ(item(moving.moved).value(), stop);
        EXPECT_EQ(previewRedraws(), redraws + 1);
        EXPECT_EQ(dialogState::levelEdit.previewPending, 0);
    });
}

// The first levels of the ramp lie near the positions 83 and 317.
INSTANTIATE_TEST_SUITE_P(BothSliders, SliderDragTest,
                         ::testing::Values(SliderDrag{blackSlider, whiteSlider, 100, 399},
                                           SliderDrag{whiteSlider, blackSlider, 300, 0}));

// With a width of 402, position 40 stands for 1 + 40 * 99 / 402, about 10.85. The level is rounded
// to a float before the image takes it, so the comparison with the edit can be exact.
TEST_F(LevelControlsTest, SliderMovesLevelsAlongTheStretchedRange)
{
    openRamp();
    runInit([&] {
        press(blackSlider, 40);
        release(blackSlider, 40);
        // 40 steps of 99 levels per slider width above 1.
        EXPECT_EQ(image().blackLevel, dialogValue(1.0 + 40 * 99.0 / sliderWidth()));
        EXPECT_EQ(editValue(blackEdit), image().blackLevel);
    });
}

// Both texts are given for each case because a refused entry has to restore the edit it was typed
// in and leave the other one unchanged.
struct TypedLevel {
    int32_t edit;
    const char* typed;
    bool taken;         // the level was applied, and rendered
    const char* black;  // the edits' texts afterwards
    const char* white;
};

void PrintTo(const TypedLevel& c, std::ostream* out)
{
    *out << c.edit << " \"" << c.typed << "\"";
}

class TypedLevelTest : public LevelControlsTest, public ::testing::WithParamInterface<TypedLevel> {};

// Typing 200 for black crosses white at 88.37 and is refused, while -5 crosses nothing and is
// brought to 0. For white, 300 becomes 255, but -50 is refused and not raised to a limit, because
// it lies below black.
TEST_P(TypedLevelTest, CrossingAndGarbageAreRefused)
{
    const TypedLevel& c = GetParam();
    // Samples of 8 bits give the edits the limits 0 and 255, which are wider than the plane's own
    // range of 10 to 109.
    openRamp(8, 10.0);
    runInit([&] {
        const int renders = previewRedraws();
        // The text of a is recorded to show that committing a level, or refusing one, does not
        // disturb its edit.
        const std::string a = shownText(stretchA);
        type(c.edit, c.typed);

        EXPECT_EQ(shownText(blackEdit), c.black);
        EXPECT_EQ(shownText(whiteEdit), c.white);
        EXPECT_EQ(shownText(stretchA), a);
        // What the edits show is what the image holds.
        EXPECT_EQ(image().blackLevel, editValue(blackEdit));
        EXPECT_EQ(image().whiteLevel, editValue(whiteEdit));
        // A refused text must not cost a render, and an accepted one costs exactly one.
        EXPECT_EQ(previewRedraws(), renders + (c.taken ? 1 : 0));
    });
}

// 8-bit samples 10 to 109: mean 59.5 -/+ 28.87 gives the levels 30.63 and
// 88.37; the type's range 0 to 255 bounds the edits.
INSTANTIATE_TEST_SUITE_P(Edits, TypedLevelTest,
                         ::testing::Values(TypedLevel{blackEdit, "40", true, "40.00", "88.37"},
                                           TypedLevel{whiteEdit, "60", true, "30.63", "60.00"},
                                           TypedLevel{blackEdit, "200", false, "30.63", "88.37"},
                                           TypedLevel{whiteEdit, "5", false, "30.63", "88.37"},
                                           TypedLevel{whiteEdit, "-50", false, "30.63", "88.37"},
                                           TypedLevel{blackEdit, "-5", true, "0.00", "88.37"},
                                           TypedLevel{whiteEdit, "300", true, "30.63", "255.00"},
                                           TypedLevel{blackEdit, "40abc", false, "30.63", "88.37"},
                                           TypedLevel{whiteEdit, "abc", false, "30.63", "88.37"},
                                           TypedLevel{whiteEdit, "", false, "30.63", "88.37"},
                                           TypedLevel{whiteEdit, "nan", false, "30.63", "88.37"},
                                           TypedLevel{whiteEdit, "inf", false, "30.63", "88.37"},
                                           TypedLevel{whiteEdit, "1e40", false, "30.63", "88.37"},
                                           TypedLevel{blackEdit, "0x40", false, "30.63", "88.37"},
                                           TypedLevel{blackEdit, "15,5", false, "30.63", "88.37"}));

// The typed-level rule would refuse a black level above the white one. The button takes the pair
// as it stands, so 90 and 20 reach both the image and the histogram.
TEST_F(LevelControlsTest, ApplyTakesTheEditsUnclampedAndAlwaysRenders)
{
    openRamp();
    runInit([&] {
        const int redraws = previewRedraws();
        // Setting the values directly, without typing, commits nothing; the levels wait in the
        // edits until the button is clicked.
        item(blackEdit).setValue(90.0f);
        item(whiteEdit).setValue(20.0f);

        click(applyButton);
        EXPECT_EQ(image().blackLevel, 90.0);
        EXPECT_EQ(image().whiteLevel, 20.0);
        EXPECT_EQ(histogram().blackLevel, 90.0);
        EXPECT_EQ(histogram().whiteLevel, 20.0);
        EXPECT_EQ(item(applyButton).defaultNotifications, 1);
        // Two levels change here but the preview is drawn only once, so the pair is applied as a
        // whole.
        EXPECT_EQ(previewRedraws(), redraws + 1);
    });
}

TEST_F(LevelControlsTest, LevelsComeBackFromTheDialogInSinglePrecision)
{
    openFile({{-64, {2, 1}, {1234500.0, 1234600.0}}});
    runInit([&] {
        // The call passes doubles that a float cannot always hold: 1234567.891 is rounded on its
        // way through the edit, while 1234590 is exact in single precision and arrives unchanged.
        applyLevels(1234567.891, 1234590.0, &dialog());
        // The text keeps three digits only, but the edit's value keeps the full float. The image
        // must take the value, as the text would give 1230000.
        EXPECT_EQ(shownText(blackEdit), "1.23e+06");
        // The image takes the level as the edit holds it.
        EXPECT_EQ(image().blackLevel, 1234567.875);
        EXPECT_EQ(histogram().blackLevel, 1234567.875);
        EXPECT_EQ(image().whiteLevel, 1234590.0);
    });
}

// Mean 5 and deviation 0 put both levels at 5, and the stretched range is empty. Dividing by its
// step of 0 would give the sliders NaN or an infinity.
TEST_F(LevelControlsTest, ConstantPlaneGivesDefinedSliderPositions)
{
    openFile({{-32, {4, 4}, std::vector<double>(16, 5.0)}});
    runInit([&] {

        for (int32_t slider : {blackSlider, whiteSlider})
            EXPECT_TRUE(std::isfinite(item(slider).value())) << slider;
        EXPECT_EQ(shownText(meanText), "5.00");
        EXPECT_EQ(shownText(stdDevText), "0.00");
        EXPECT_EQ(image().blackLevel, 5.0);
        EXPECT_EQ(image().whiteLevel, 5.0);

        // Every position stands for the one level, so moving the slider halfway leaves white at 5
        // and still not below black.
        press(whiteSlider, 200);
        release(whiteSlider, 200);
        EXPECT_EQ(image().whiteLevel, 5.0);
    });
}

}  // namespace
