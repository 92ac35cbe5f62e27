// The image and plane list: its entries, and what choosing one loads and
// brings up to date.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "DialogState.h"
#include "HostProtocol.h"
#include "ImageSelector.h"
#include "ImportDialog.h"
#include "SampleFiles.h"
#include "ModuleDialogs.h"

namespace {

// Drives the plane list of the import dialog as a user would and checks what each choice loads,
// shows and redraws. A test opens a file, which leaves image 1, plane 1 in memory, then acts
// inside runInit while the dialog is open. Items are addressed by the numbers below, and results
// are read from the items' texts, the image's levels and the shared dialog state. The redraw
// counts of the two panes tell whether a choice led to new work.
constexpr int32_t widthValue = importItem::width;
constexpr int32_t heightValue = 20;
constexpr int32_t minimumValue = importItem::minimum;
constexpr int32_t maximumValue = importItem::maximum;
constexpr int32_t meanValue = importItem::mean;
constexpr int32_t stdDevValue = importItem::stdDev;
constexpr int32_t lowEnd = importItem::lowEnd;
constexpr int32_t highEnd = importItem::highEnd;
constexpr int32_t planeList = importItem::planeList;
constexpr int32_t eightBitRadio = importItem::eightBit;
constexpr int32_t blackEdit = importItem::blackEdit;
constexpr int32_t whiteEdit = importItem::whiteEdit;
constexpr int32_t blackNulls = importItem::blackNulls;
constexpr int32_t transparentNulls = importItem::transparentNulls;

// An entry packs both numbers into 32 bits, the zero-based image index in the upper 16 and the
// one-based plane in the lower 16. Image index 2 with plane 7 gives 2 * 65536 + 7 = 131079. The
// last case fills both halves, so a sign extension or a carry between them would show.
TEST(PlaneEntryValueTest, IndexAboveThePlaneNumber)
{
    const struct {
        int32_t index;
        int32_t plane;
        uint32_t value;
    } cases[] = {{0, 1, 1}, {0, 3, 3}, {1, 1, 65537}, {2, 7, 2 * 65536 + 7}, {65535, 65535, 0xFFFFFFFF}};
    for (const auto& c : cases) {
        EXPECT_EQ(planeEntryValue(c.index, c.plane), c.value);
        // Neither number can decode to -1, so a decode that leaves one of them unwritten fails.
        int32_t index = -1;
        int32_t plane = -1;
        decodePlaneEntry(c.value, index, plane);
        EXPECT_EQ(index, c.index);
        EXPECT_EQ(plane, c.plane);
    }
}

class ImageSelectorTest : public DialogTest {
protected:
    // A 3-plane cube of 4 x 3 samples, then a 2-D image of 5 x 2.
    void openCubeAndImage(const std::vector<double>& secondPlane = ramp(12, 100.0))
    {
        // Planes follow one another in file order: 1 to 12, then secondPlane, then 1000 to 1011.
        // The ranges don't overlap, so a shown statistic tells which plane was read. A replacement
        // for secondPlane must also hold 12 samples, or the third plane shifts.
        std::vector<double> cube = ramp(12, 1.0);
        cube.insert(cube.end(), secondPlane.begin(), secondPlane.end());
        const std::vector<double> third = ramp(12, 1000.0);
        cube.insert(cube.end(), third.begin(), third.end());
        openFile({{-32, {4, 3, 3}, cube}, {16, {5, 2}, ramp(10)}});
    }

    // Follows the shared pointer on each call, so use it only while runInit's user runs.
    Histogram& histogram() { return *dialogState::histogram; }
};

TEST_F(ImageSelectorTest, CubeThenImageListsEveryPlane)
{
    openCubeAndImage();
    const std::vector<std::string> texts = {"Image 1, Plane 1", "Image 1, Plane 2", "Image 1, Plane 3",
                                            "Image 2, Plane 1"};
    // The second image restarts at plane 1 with index 1: 65536 + 1 = 65537.
    const std::vector<uint32_t> values = {1, 2, 3, 65537};

    const std::vector<PlaneEntry> entries = planeEntries(image());
    ASSERT_EQ(entries.size(), texts.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].text, texts[i]);
        EXPECT_EQ(entries[i].value, values[i]);
    }

    runInit([&] {
        EXPECT_EQ(entryTexts(planeList), texts);
        EXPECT_EQ(selectedIndex(planeList), 0);
        // The values must also reach the list itself, as each entry's user data.
        DialogList& listed = *item(planeList).list();
        for (int32_t i = 0; i < listed.count(); ++i)
            EXPECT_EQ(listed.at(i).userData, values[static_cast<size_t>(i)]);
    });
}

TEST_F(ImageSelectorTest, SingleImageListsOneEntry)
{
    openFile({{8, {3, 3}, ramp(9)}});
    runInit([&] {
        EXPECT_EQ(entryTexts(planeList), std::vector<std::string>{"Image 1, Plane 1"});
    });
}

TEST_F(ImageSelectorTest, ChoosingThePlaneInMemoryDoesNothing)
{
    openCubeAndImage();
    runInit([&] {
        // Counted after the init, whose own redraws would otherwise blur the comparison.
        const int passes = histogramRedraws();
        const int renders = previewRedraws();

        choose(planeList, 0);
        EXPECT_EQ(histogramRedraws(), passes);
        EXPECT_EQ(previewRedraws(), renders);
        EXPECT_EQ(image().loadedPlaneNumber(), 1);
    });
}

TEST_F(ImageSelectorTest, AnotherPlaneKeepsTheLevelsAndRespansTheSliders)
{
    openCubeAndImage();
    runInit([&] {
        // Levels of plane 1, taken before the change. They lie far below the samples 100 to 111,
        // so levels computed afresh for plane 2 could not equal them.
        const double black = image().blackLevel;
        const double white = image().whiteLevel;
        const int renders = previewRedraws();

        choose(planeList, 1);
        EXPECT_EQ(image().loadedImageIndex(), 0);
        EXPECT_EQ(image().loadedPlaneNumber(), 2);
        EXPECT_EQ(image().blackLevel, black);
        EXPECT_EQ(image().whiteLevel, white);
        EXPECT_EQ(shownText(lowEnd), "100.00");
        EXPECT_EQ(shownText(highEnd), "111.00");
        // Samples 100 to 111.
        EXPECT_EQ(shownText(meanValue), "105.50");
        // Exactly one more redraw: a plane change that refreshed the preview once per updated
        // control would fail here.
        EXPECT_EQ(previewRedraws(), renders + 1);

        // List index 3 is the fourth entry, image 2, plane 1, whose size differs from the cube's 4
        // x 3.
        choose(planeList, 3);
        EXPECT_EQ(image().loadedImageIndex(), 1);
        EXPECT_EQ(shownText(widthValue), "5");
        EXPECT_EQ(shownText(heightValue), "2");
    });
}

TEST_F(ImageSelectorTest, AnotherImageStartsWithItsOwnLevels)
{
    openCubeAndImage();
    runInit([&] {
        // Moves the black level by hand first, so that a level carried over from the first image
        // would show as 2.00 and not as 1.63.
        type(blackEdit, "2");
        choose(planeList, 3);
        // Samples 0 to 9: mean 4.5 -/+ sqrt(99 / 12).
        const double deviation = std::sqrt(99.0 / 12.0);
        // The levels carry single precision, so the exact comparison needs the expected value
        // narrowed to float first. With a deviation of 2.872 they are 1.628 and 7.372, shown as
        // 1.63 and 7.37.
        EXPECT_EQ(image().blackLevel, static_cast<double>(static_cast<float>(4.5 - deviation)));
        EXPECT_EQ(image().whiteLevel, static_cast<double>(static_cast<float>(4.5 + deviation)));
        EXPECT_EQ(shownText(blackEdit), "1.63");
        EXPECT_EQ(shownText(whiteEdit), "7.37");
    });
}

TEST_F(ImageSelectorTest, APlaneWithoutDefinedSamplesHasNoLevels)
{
    openCubeAndImage(std::vector<double>(12, std::numeric_limits<double>::quiet_NaN()));
    runInit([&] {
        choose(planeList, 1);
        for (int32_t number :
             {minimumValue, maximumValue, meanValue, stdDevValue, blackEdit, whiteEdit, lowEnd, highEnd})
            EXPECT_EQ(shownText(number), "Undefined") << number;
        // NaN compares unequal even to itself, so only isnan can check this.
        EXPECT_TRUE(std::isnan(image().blackLevel));
        EXPECT_TRUE(std::isnan(image().whiteLevel));
        // No level can be typed against an undefined one.
        type(blackEdit, "5");
        EXPECT_EQ(shownText(blackEdit), "Undefined");

        // Back on a plane with samples, the levels start afresh: 1000 to 1011.
        choose(planeList, 2);
        // Within one image the levels normally stay, but undefined ones can't be kept. Twelve
        // consecutive samples have the variance (144 - 1) / 12, so the deviation is 3.452 and the
        // levels are about 1002.05 and 1008.95.
        const double deviation = std::sqrt(143.0 / 12.0);
        EXPECT_FLOAT_EQ(image().blackLevel, 1005.5 - deviation);
        EXPECT_FLOAT_EQ(image().whiteLevel, 1005.5 + deviation);
    });
}

TEST_F(ImageSelectorTest, ConstantPlaneShowsItsValueAndNoBars)
{
    openCubeAndImage(std::vector<double>(12, 7.0));
    runInit([&] {
        choose(planeList, 1);

        EXPECT_EQ(shownText(meanValue), "7.00");
        EXPECT_EQ(shownText(stdDevValue), "0.00");
        // With a deviation of zero there is no range to spread over bins, so the histogram has no
        // ticks either.
        EXPECT_EQ(histogram().tickCount, 0);
        // The two axes only: plane 1's bars are gone.
        EXPECT_EQ(draw(histogramPaneItem).lines, 2);
    });
}

TEST_F(ImageSelectorTest, ChosenDepthSurvivesAPlaneChange)
{
    openCubeAndImage();
    runInit([&] {
        // The depth is the user's choice and not a property of the image, so unlike the levels it
        // outlives a change to another image.
        click(eightBitRadio);
        choose(planeList, 3);
        EXPECT_EQ(image().outputDepth, 8);
        EXPECT_TRUE(item(eightBitRadio).checked);
    });
}

TEST_F(ImageSelectorTest, EightBitHostStaysAtEightBitsOnAnotherImage)
{
    // Set before the file is opened and the dialog shown, so that both meet the older host. No
    // depth radio is clicked: the 8 bits come from the host alone and must hold after the second
    // image is loaded.
    host.runAsVersion(2);
    openCubeAndImage();
    runInit([&] {
        choose(planeList, 3);
        EXPECT_EQ(image().outputDepth, 8);
    });
}

TEST_F(ImageSelectorTest, NullValueRadiosFollowThePlane)
{
    // The first image has undefined pixels, the second has none.
    std::vector<double> withNulls = ramp(12, 1.0);
    // One undefined sample is enough to enable the null value radios.
    withNulls[5] = std::numeric_limits<double>::quiet_NaN();
    openFile({{-32, {4, 3}, withNulls}, {16, {5, 2}, ramp(10)}});
    runInit([&] {
        EXPECT_TRUE(item(transparentNulls).enabled);
        click(transparentNulls);
        EXPECT_EQ(nullValueMode, -1);

        // This file has two single-plane images, so index 1 is the second image. Without undefined
        // pixels the radios are disabled and the mode falls back to black, 0.
        choose(planeList, 1);
        EXPECT_FALSE(item(blackNulls).enabled);
        EXPECT_FALSE(item(transparentNulls).enabled);
        EXPECT_TRUE(item(blackNulls).checked);
        EXPECT_EQ(nullValueMode, 0);

        choose(planeList, 0);
        EXPECT_TRUE(item(transparentNulls).enabled);
        // Returning enables the radios again but does not bring back the earlier transparent
        // choice: the mode stays at 0 until the user clicks.
        EXPECT_EQ(nullValueMode, 0);
    });
}

TEST_F(ImageSelectorTest, UnreadablePlaneEndsTheImport)
{
    // A cube whose third plane has no bytes.
    path = dir.file("cut.fits");
    // The file is written and opened here without openFile, which could only write complete
    // images. The first plane must load, so that the failure comes from the choice in the dialog.
    samples::writeCubeWithoutLastPlane(path);
    ASSERT_TRUE(image().open(path.c_str(), &host));
    ASSERT_EQ(image().loadPlane(0, 1), 0);
    runInit([&] {
        const int passes = histogramRedraws();
        // A second notification, before the ended run closes, finds the
        // image failed and reads nothing.
        for (int attempt = 0; attempt < 2; ++attempt) {
            SCOPED_TRACE(attempt);
            if (attempt == 0)
                choose(planeList, 2);
            else
                dialog().notify(item(planeList), lumoUserChangedNotifier);
            // The reason for the failure is kept in the shared state, while the dialog ends with a
            // result other than 1. The unchanged redraw count shows that nothing was drawn from
            // the failed read.
            EXPECT_EQ(dialogState::endingResult, resultFileUnreadable);
            EXPECT_TRUE(dialog().ended());
            EXPECT_NE(dialog().result(), 1);
            EXPECT_EQ(histogramRedraws(), passes);
        }
    });
}

TEST_F(ImageSelectorTest, RefusedPlaneBlockEndsTheImportWithItsCode)
{
    openCubeAndImage();
    runInit([&] {
        // The 2-D image needs a block of another size.
        host.refuseBuffers = true;
        // Refusal starts only once the dialog is open, so the first plane has its block already
        // and this load is the first to fail. The code must be the one for memory, distinct from
        // the unreadable file's.
        choose(planeList, 3);
        EXPECT_EQ(dialogState::endingResult, resultNoMemory);
        EXPECT_TRUE(dialog().ended());
        EXPECT_NE(dialog().result(), 1);
    });
}

}  // namespace
