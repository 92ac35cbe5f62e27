// The dialog-wide state at a dialog's entry and after its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DialogManager.h"
#include "DialogState.h"
#include "FakeImageBroker.h"
#include "ImportDialog.h"

namespace {

// Each test disturbs the state, calls one of the two functions that put it back, and compares the
// fields one by one. Values set by disturb differ from those a test expects afterwards, except
// where the test is about a field being kept.
class DialogStateTest : public ::testing::Test {
protected:
    // This body runs before the broker member is destroyed, so pictures and suites still held are
    // given back while the broker can take them.
    ~DialogStateTest() override { releaseDialogState(); }

    // Every piece of state away from its start value, pictures included.
    void disturb()
    {
        using namespace dialogState;
        // The broker's address serves as a pointer that is not null. The tests only compare it
        // with null or with itself.
        subject.image = reinterpret_cast<FitsImage*>(&broker);
        dialogRef = reinterpret_cast<LumoDialog>(&broker);
        Histogram& h = *histogram;
        // Filling both vectors gives them memory, so the later checks for a capacity of 0 show
        // that it was given up and not just that the vectors were emptied.
        h.bins.assign(258, 3.0);
        h.ticks.assign(40, 7);
        h.low = -1;
        h.high = 9;
        h.binCount = 258;
        h.blackLevel = 2;
        h.whiteLevel = 8;
        h.levelsFunction = StretchFunction::Sqrt;
        h.mean = 5;
        h.stdDev = 1.5;
        h.peakBin = 17;
        h.yScale = 0.25;
        h.displayReady = true;
        h.rawCounts = true;
        h.decades = 4;
        h.tickCount = 40;
        // The first two numbers, 255 and -5, are typeMax and typeMin, which a reset keeps. The
        // other seven are all nonzero because a reset must bring them to 0.
        levelScale = {255, -5, 1, 2, 3, 4, 5, 6, 7};
        histogramOptions = {false, false};
        histogramRequest = {true, true, true, false};
        previewView.setViewSize(400, 300);
        previewView.setMargin(50);
        // The ASSERT needs a function returning void, and a failure leaves disturb only, not the
        // test that called it.
        ASSERT_TRUE(previewView.resizePicture(1000, 800));
        previewZoom.index = 5;
        previewZoom.factor = 0.125;
        levelEdit = {1};
        progressStrip = {reinterpret_cast<LumoItem>(&broker), 100, 60, 3};
        markUndefined = markWhiteClip = markBlackClip = false;
        // The canvas is a second live picture beside the one previewView holds, so the broker
        // counts two from here on.
        previewCanvas = imageSuite->createCanvas(400, 300);
    }

    FakeImageBroker broker;
};

TEST_F(DialogStateTest, ResetGivesTheStartValues)
{
    disturb();
    // Kept here because the reset clears previewCanvas without destroying the canvas, and the test
    // has to destroy it at the end.
    LumoImage canvas = dialogState::previewCanvas;
    resetDialogState();

    using namespace dialogState;
    EXPECT_EQ(subject.image, nullptr);
    EXPECT_EQ(dialogRef, nullptr);

    Histogram& h = *histogram;
    EXPECT_EQ(h.bins.capacity(), 0u);
    EXPECT_EQ(h.ticks.capacity(), 0u);
    EXPECT_FALSE(h.displayReady);
    EXPECT_FALSE(h.rawCounts);
    EXPECT_EQ(h.yScale, 1.0);
    for (double number : {h.low, h.high, h.blackLevel, h.whiteLevel, h.mean, h.stdDev})
        EXPECT_EQ(number, 0.0);
    for (int32_t number : {h.binCount, h.peakBin, h.tickCount})
        EXPECT_EQ(number, 0);
    // Kept from the dialog before.
    EXPECT_EQ(h.levelsFunction, StretchFunction::Sqrt);
    // Still the 4 from disturb.
    EXPECT_EQ(h.decades, 4);

    EXPECT_EQ(levelScale.typeMax, 255.0);
    EXPECT_EQ(levelScale.typeMin, -5.0);
    for (double number : {levelScale.spanHigh, levelScale.spanLow, levelScale.sliderSpan, levelScale.sliderOrigin,
                          levelScale.dataMax, levelScale.dataMin, levelScale.valueOrigin})
        EXPECT_EQ(number, 0.0);

    EXPECT_TRUE(histogramOptions.useDataRange);
    EXPECT_TRUE(histogramOptions.logScale);
    // A change in one dialog still asks for a stretched pass in the next.
    EXPECT_TRUE(histogramRequest.stretched);
    EXPECT_TRUE(histogramRequest.setLevels);
    EXPECT_FALSE(histogramRequest.firstLevels);
    EXPECT_TRUE(histogramRequest.previewOn);

    EXPECT_FALSE(previewView.hasPicture());
    EXPECT_EQ(previewView.viewWidth(), 0);
    EXPECT_EQ(previewView.center().x, 0);
    // Index 2 goes with factor 1.0, and disturb's index 5 with 0.125, three halvings further on.
    EXPECT_EQ(previewZoom.index, 2);
    EXPECT_EQ(previewZoom.factor, 1.0);
    EXPECT_EQ(levelEdit.previewPending, 0);
    // The strip keeps its item, while its counts return to 0 and its steps to ten.
    EXPECT_EQ(progressStrip.item, reinterpret_cast<LumoItem>(&broker));
    EXPECT_EQ(progressStrip.total, 0);
    EXPECT_EQ(progressStrip.position, 0);
    EXPECT_EQ(progressStrip.steps, 10);
    EXPECT_TRUE(markUndefined);
    EXPECT_TRUE(markWhiteClip);
    EXPECT_TRUE(markBlackClip);
    EXPECT_EQ(previewCanvas, nullptr);

    // The reset destroyed the picture; the canvas is the release's to destroy.
    EXPECT_EQ(broker.liveImages(), 1);
    imageSuite->destroy(canvas);
}

TEST_F(DialogStateTest, ReleaseFreesEverythingAndHandsTheSuitesBack)
{
    disturb();
    // Asking for all nine makes each of them held, so the list of released names below must be
    // complete.
    for (SuiteRef* suite :
         std::initializer_list<SuiteRef*>{&imageSuite, &drawerSuite, &trackerSuite, &entrySuite, &listSuite,
                                          &notifierSuite, &itemSuite, &dialogSuite, &basicSuite})
        suite->get();
    releaseDialogState();

    using namespace dialogState;
    EXPECT_EQ(broker.liveImages(), 0);
    EXPECT_FALSE(previewView.hasPicture());
    EXPECT_EQ(previewCanvas, nullptr);
    EXPECT_EQ(histogram->bins.capacity(), 0u);
    EXPECT_EQ(histogram->ticks.capacity(), 0u);
    EXPECT_FALSE(markUndefined || markWhiteClip || markBlackClip);
    EXPECT_FALSE(histogramOptions.useDataRange || histogramOptions.logScale);
    // This is the reverse of the order in which the loop names them, with the Image suite last.
    // Each name appears once, although disturb had already used the Image suite before the loop
    // asked for it.
    EXPECT_EQ(broker.released,
              (std::vector<std::string>{"Lumo Basic Suite", "Lumo Dialog Suite", "Lumo Item Suite",
                                        "Lumo Notifier Suite", "Lumo List Suite", "Lumo Entry Suite",
                                        "Lumo Tracker Suite", "Lumo Drawer Suite", "Lumo Image Suite"}));
    // Kept for the next dialog.
    EXPECT_EQ(previewZoom.index, 5);
    // Still disturb's value, where a reset would have given 0.
    EXPECT_EQ(levelEdit.previewPending, 1);
}

}  // namespace
