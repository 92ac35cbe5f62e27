// The preview's zoom steps and the geometry between pane, picture and image.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "DialogManager.h"
#include "FakeImageBroker.h"
#include "PreviewViewport.h"

namespace {

// Checks the arithmetic that turns an image size and a pane size into a zoom step, a picture, a
// clamped centre and, from these, the drawing origin and the image pixel under a pane position.
// The zoom tests run on ZoomState, whose index and factor move together through seven steps from 4
// down to 0.0625. The viewport tests set pane size and margin first, then call resizePicture, and
// only then move the centre, because the clamp depends on all three. The broker stands in for the
// host's images: it counts the live ones and can refuse large ones.
class ViewportTest : public ::testing::Test {
protected:
    ~ViewportTest() override
    {
        // The destructor body runs before the members are destroyed, so the picture goes while the
        // broker still exists and before the suites are released.
        view.reset();
        releaseDialogSuites();
    }

    // A pane of 400 x 300 with the dialog's margin of 50.
    void SetUp() override
    {
        view.setViewSize(400, 300);
        view.setMargin(50);
    }

    // Declared before the view so that it is destroyed after it.
    FakeImageBroker broker;
    PreviewViewport view;
};

struct FitCase {
    int32_t imageWidth, imageHeight, viewWidth, viewHeight;
    // Position in the table of factors, from 0 for 400 % to 6 for 6.25 %.
    int32_t expectedIndex;
};

void PrintTo(const FitCase& c, std::ostream* out)
{
    *out << c.imageWidth << " x " << c.imageHeight << " in " << c.viewWidth << " x " << c.viewHeight;
}

class FitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitTest, LargestStepThatFitsNeverAbove100PercentWithAPicture)
{
    const FitCase& c = GetParam();
    // A view of its own with only a pane size: choosing a step creates no picture, so neither a
    // broker nor the margin is needed.
    PreviewViewport view;
    view.setViewSize(c.viewWidth, c.viewHeight);
    ZoomState zoom;
    zoom.fitTo(c.imageWidth, c.imageHeight, view);

    EXPECT_EQ(zoom.index, c.expectedIndex);
    // All factors are powers of two, which a double holds exactly, so they can be compared for
    // equality.
    const double factors[] = {4, 2, 1, 0.5, 0.25, 0.125, 0.0625};
    EXPECT_EQ(zoom.factor, factors[c.expectedIndex]);
}

// A step must fit both sides and leave at least one whole pixel on each. 401 x 300 misses 100 % by
// one column and drops to 50 %; 6400 x 4800 is exactly 400 x 300 at 6.25 %. An image one pixel
// wide has no column left below 100 %, so 1 x 40000 stays there although it is far too high.
INSTANTIATE_TEST_SUITE_P(Zoom, FitTest,
                         ::testing::Values(
                             // min(0.4, 0.375): 25 % is the first step at or below.
                             FitCase{1000, 800, 400, 300, 4},
                             // Never above 100 %, however large the pane.
                             FitCase{100, 100, 100, 100, 2}, FitCase{100, 100, 1000, 1000, 2},
                             // Exactly half fits at 50 %; a pixel more needs 25 %.
                             FitCase{800, 600, 400, 300, 3}, FitCase{801, 600, 400, 300, 4},
                             FitCase{401, 300, 400, 300, 3},
                             // Nothing fits: 6.25 % all the same.
                             FitCase{100000, 100000, 400, 300, 6}, FitCase{6400, 4800, 400, 300, 6},
                             // Nothing fits, and the smaller steps' pictures have no row:
                             // 4000 x 10 is 500 x 1 at 12.5 %, 4000 x 4 is 1000 x 1 at 25 %.
                             FitCase{4000, 10, 400, 300, 5}, FitCase{4000, 4, 400, 300, 4},
                             FitCase{40000, 2, 400, 300, 3}, FitCase{40000, 1, 400, 300, 2},
                             FitCase{1, 40000, 400, 300, 2}));

TEST(ZoomStateTest, StepsThroughTheTable)
{
    ZoomState zoom;
    // Index and factor describe the same step, so both are set by hand to start at the top of the
    // table.
    zoom.index = 0;
    zoom.factor = 4.0;
    const double factors[] = {4, 2, 1, 0.5, 0.25, 0.125, 0.0625};
    for (int32_t i = 1; i <= 6; ++i) {
        zoom.zoomOut();
        EXPECT_EQ(zoom.index, i);
        EXPECT_EQ(zoom.factor, factors[i]);
    }
    for (int32_t i = 5; i >= 0; --i) {
        zoom.zoomIn();
        EXPECT_EQ(zoom.index, i);
        EXPECT_EQ(zoom.factor, factors[i]);
    }
    // The loop above ended at step 0, so reset really has to move to reach 100 %.
    zoom.reset();
    EXPECT_EQ(zoom.index, 2);
    EXPECT_EQ(zoom.factor, 1.0);
}

struct CenterCase {
    const char* name;
    int32_t pictureWidth, pictureHeight;
    // The requested centre may lie outside the picture or be negative; the clamp has to bring it
    // back.
    int32_t requestX, requestY;
    int32_t expectedX, expectedY;
    int32_t originX, originY;
};

void PrintTo(const CenterCase& c, std::ostream* out)
{
    *out << c.name;
}

class CenterTest : public ViewportTest, public ::testing::WithParamInterface<CenterCase> {};

TEST_P(CenterTest, CentreIsClampedToTheMargin)
{
    const CenterCase& c = GetParam();
    ASSERT_TRUE(view.resizePicture(c.pictureWidth, c.pictureHeight));
    // PastTheRight asks for 900 and 750. Half the pane less the margin is 150 across and 100 down,
    // so the limits are 1000 - 150 = 850 and 800 - 100 = 700. A side smaller than the pane ignores
    // the request and stays at half the picture.
    view.setCenter(c.requestX, c.requestY);

    EXPECT_EQ(view.center().x, c.expectedX);
    EXPECT_EQ(view.center().y, c.expectedY);
    // For PastTheRight the origin is 200 - 850 = -650. A picture smaller than the pane gets half
    // the free space, cut to a whole number: (400 - 301) / 2 = 49, where 200 - 150 would give 50.
    EXPECT_EQ(view.drawOrigin().x, c.originX);
    EXPECT_EQ(view.drawOrigin().y, c.originY);
}

// Pane 400 x 300, margin 50: a large picture's centre stays within
// 150 .. p - 150 across and 100 .. p - 100 down; its origin is v/2 - centre.
INSTANTIATE_TEST_SUITE_P(Viewport, CenterTest,
                         ::testing::Values(CenterCase{"Inside", 1000, 800, 500, 400, 500, 400, -300, -250},
                                           CenterCase{"PastTheRight", 1000, 800, 900, 750, 850, 700, -650, -550},
                                           CenterCase{"PastTheLeft", 1000, 800, 0, -40, 150, 100, 50, 50},
                                           CenterCase{"SmallerStaysCentred", 300, 200, 999, -999, 150, 100, 50, 50},
                                           CenterCase{"OddSmallerStaysCentred", 301, 201, 0, 0, 150, 100, 49, 49},
                                           // As large as the pane: movable by the margin only.
                                           CenterCase{"PaneSized", 400, 300, 0, 1000, 150, 200, 50, -50},
                                           CenterCase{"NarrowAndTall", 300, 1000, 0, 1000, 150, 900, 50, -750}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewportTest, NegativeMarginIsZero)
{
    // With the margin taken as 0 the centre stays within 200 to 800 across and 150 to 650 down.
    // Using -20 as it stands would give 220 and 630 below.
    view.setMargin(-20);
    ASSERT_TRUE(view.resizePicture(1000, 800));
    view.setCenter(0, 10000);
    EXPECT_EQ(view.center().x, 200);
    EXPECT_EQ(view.center().y, 650);
}

TEST_F(ViewportTest, PanMovesTheCentreWithinTheClamp)
{
    ASSERT_TRUE(view.resizePicture(1000, 800));
    view.setCenter(500, 400);
    view.panBy(-30, 45);
    EXPECT_EQ(view.center().x, 470);
    EXPECT_EQ(view.center().y, 445);
    // The move is added to the clamped centre, then clamped again: 470 - 1000 ends at 150, and 445
    // + 1000 at 700.
    view.panBy(-1000, 1000);
    EXPECT_EQ(view.center().x, 150);
    EXPECT_EQ(view.center().y, 700);
}

TEST_F(ViewportTest, FirstPictureIsCentredAndZoomKeepsTheMiddle)
{
    // With no earlier picture there is no centre to carry over, so it becomes half of each side.
    ASSERT_TRUE(view.resizePicture(500, 400));
    EXPECT_EQ(view.center().x, 250);
    EXPECT_EQ(view.center().y, 200);

    // 50 % to 100 %: the centre doubles with the picture.
    view.setCenter(300, 150);
    // The centre is scaled by new size over old size, 300 * 1000 / 500 = 600, and lies inside the
    // limits, so the clamp does not hide a wrong factor.
    ASSERT_TRUE(view.resizePicture(1000, 800));
    EXPECT_EQ(view.center().x, 600);
    EXPECT_EQ(view.center().y, 300);
    EXPECT_EQ(view.pictureWidth(), 1000);
    EXPECT_EQ(view.pictureHeight(), 800);
    // The smaller picture has been destroyed, not kept beside the new one.
    EXPECT_EQ(broker.liveImages(), 1);

    // And back, truncating: 601 * 500 / 1000.
    view.setCenter(601, 301);
    ASSERT_TRUE(view.resizePicture(500, 400));
    EXPECT_EQ(view.center().x, 300);
    EXPECT_EQ(view.center().y, 150);
}

struct MappingCase {
    const char* name;
    int32_t pictureWidth, pictureHeight;
    int32_t imageWidth, imageHeight;
    int32_t centerX, centerY;
    int32_t paneX, paneY;
    // Empty where the pane position lies outside the picture.
    std::optional<LumoPoint> expected;
};

void PrintTo(const MappingCase& c, std::ostream* out)
{
    *out << c.name;
}

class MappingTest : public ViewportTest, public ::testing::WithParamInterface<MappingCase> {};

TEST_P(MappingTest, PanePositionGivesTheImagePixel)
{
    const MappingCase& c = GetParam();
    ASSERT_TRUE(view.resizePicture(c.pictureWidth, c.pictureHeight));
    view.setCenter(c.centerX, c.centerY);
    // EnlargedBottomRight is picture pixel 500 - 200 + 399 = 699, and 699 * 500 / 1000 gives 349.
    // RightMargin lands on 1049, past the last column, and LeftMargin on -40. For Shrunk the
    // requested centre 0, 0 becomes 125, 100, so the pane's middle is image pixel 500, 400.
    // ShrunkRowsOfTheirOwn hits picture row 1, and 1 * 10 / 2 = 5, where the zoom factor alone
    // would give 4.
    const std::optional<LumoPoint> pixel = view.paneToImage(c.paneX, c.paneY, c.imageWidth, c.imageHeight);
    // Compared before the coordinates, so that both values exist when they are read below.
    ASSERT_EQ(pixel.has_value(), c.expected.has_value());
    if (pixel) {
        EXPECT_EQ(pixel->x, c.expected->x);
        EXPECT_EQ(pixel->y, c.expected->y);
    }
}

// Pane 400 x 300: the picture pixel under (x, y) is centre - (200, 150) + (x, y).
INSTANTIATE_TEST_SUITE_P(Viewport, MappingTest,
                         ::testing::Values(
                             // A 500 x 400 image at 200 %.
                             MappingCase{"EnlargedTopLeft", 1000, 800, 500, 400, 500, 400, 0, 0, LumoPoint{150, 125}},
                             MappingCase{"EnlargedBottomRight", 1000, 800, 500, 400, 500, 400, 399, 299,
                                         LumoPoint{349, 274}},
                             // No pixel lies under the margin beside the picture.
                             MappingCase{"RightMargin", 1000, 800, 500, 400, 850, 700, 399, 299, std::nullopt},
                             MappingCase{"LeftMargin", 1000, 800, 500, 400, 150, 100, 10, 20, std::nullopt},
                             // A 1000 x 800 image at 25 %.
                             MappingCase{"Shrunk", 250, 200, 1000, 800, 0, 0, 200, 150, LumoPoint{500, 400}},
                             MappingCase{"BesideSmallPicture", 250, 200, 1000, 800, 0, 0, 0, 299, std::nullopt},
                             // A 4000 x 10 image at 25 %: 1000 x 2, whose rows stand for 5 image rows each.
                             MappingCase{"ShrunkRowsOfTheirOwn", 1000, 2, 4000, 10, 500, 0, 200, 150,
                                         LumoPoint{2000, 5}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewportTest, RefusedPictureIsNotAskedForAgain)
{
    // The broker refuses pictures from this area upwards, so 800 x 800 passes and 1000 x 1000 does
    // not.
    broker.refuseFromArea = 1000 * 1000;
    ASSERT_TRUE(view.resizePicture(800, 800));
    // Still true although the broker would refuse it: the view learns of the limit only from a
    // refused request.
    EXPECT_TRUE(view.mayHold(2000, 2000));

    // A refusal also costs the old picture: the view ends up with none, and the broker with no
    // live image.
    EXPECT_FALSE(view.resizePicture(1000, 1000));
    EXPECT_FALSE(view.hasPicture());
    EXPECT_EQ(view.pictureWidth(), 0);
    EXPECT_EQ(broker.liveImages(), 0);
    EXPECT_FALSE(view.mayHold(1000, 1000));
    // The refusal is remembered as an area, not as side lengths: 2000 x 600 is 1200000 pixels,
    // above the refused 1000000, while 999 x 1000 stays below it.
    EXPECT_FALSE(view.mayHold(2000, 600));
    EXPECT_TRUE(view.mayHold(999, 1000));

    // A smaller picture after the refusal is centred afresh.
    ASSERT_TRUE(view.resizePicture(500, 500));
    EXPECT_EQ(view.center().x, 250);

    // Reset also forgets the refused area, so large pictures may be asked for again.
    view.reset();
    EXPECT_TRUE(view.mayHold(2000, 2000));
    EXPECT_EQ(broker.liveImages(), 0);
}

TEST_F(ViewportTest, PictureAboveTheLargestIsNeverAskedFor)
{
    // 8192 x 8192 pixels are 256 MiB: 200 % of a 4096 x 4096 image, not 400 %.
    EXPECT_TRUE(view.mayHold(8192, 8192));
    // One row more than the largest picture is already too much.
    EXPECT_FALSE(view.mayHold(8192, 8193));
    EXPECT_FALSE(view.mayHold(16384, 16384));
    // At 4 bytes per pixel this is 2 to the power of 32 bytes, which a 32-bit count would wrap to
    // 0 and let through.
    EXPECT_FALSE(view.mayHold(32768, 32768));
    // The view turns this down by itself, without asking the broker, so no refused area is stored.
    EXPECT_FALSE(view.resizePicture(16384, 16384));
    EXPECT_EQ(broker.liveImages(), 0);
    // Nothing was refused: a picture of the largest size is still asked for.
    EXPECT_TRUE(view.mayHold(8192, 8192));
}

TEST_F(ViewportTest, ResetDestroysThePictureAndClearsTheNumbers)
{
    ASSERT_TRUE(view.resizePicture(1000, 800));
    view.reset();
    EXPECT_FALSE(view.hasPicture());
    EXPECT_EQ(broker.liveImages(), 0);
    // The pane size is cleared together with the picture, so setViewSize has to be called again
    // before the view is reused.
    EXPECT_EQ(view.viewWidth(), 0);
    EXPECT_EQ(view.viewHeight(), 0);
    EXPECT_EQ(view.center().x, 0);
    EXPECT_EQ(view.center().y, 0);
}

}  // namespace
