// Snapshots: the whole dialog as a person would see it, written as a PNG.
#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "DialogSnapshot.h"
#include "DialogTemplates.h"
#include "Palette.h"
#include "UserAction.h"

namespace {

// A decoded picture with three bytes per pixel and no padding between rows. A picture that could
// not be opened stays 0 x 0 with no bytes, and at() does not check its arguments, so a test should
// assert the size first.
struct PngFile {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    Pixel at(int x, int y) const
    {
        // In a picture 699 wide, pixel (2, 1) starts at byte (1 * 699 + 2) * 3 = 2103.
        const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        // The leading :: is needed because the member rgb hides the function of that name.
        return ::rgb(p[0], p[1], p[2]);
    }
};

// Uses libpng's simplified interface, which works in two steps: the first reads the header, the
// second decodes into a buffer the caller has sized. Failures are recorded without ending the
// test, so the caller still gets a PngFile back.
PngFile readPng(const std::string& path)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    PngFile file;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        ADD_FAILURE() << "cannot read " << path << ": " << image.message;
        return file;
    }
    // The format must be chosen before PNG_IMAGE_SIZE, which computes the buffer from it: 699 x
    // 623 in RGB takes 1306431 bytes.
    image.format = PNG_FORMAT_RGB;
    file.width = static_cast<int>(image.width);
    file.height = static_cast<int>(image.height);
    file.rgb.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, file.rgb.data(), 0, nullptr) == 0)
        ADD_FAILURE() << "cannot read " << path << ": " << image.message;
    return file;
}

constexpr Pixel paneColor = rgb(255, 0, 0);

// Fills far more than the pane: the drawer keeps it inside.
void drawRedPane(LumoItem, LumoDrawer drawer)
{
    // Channels are 16 bits wide here, so 0xFFFF corresponds to the 255 in paneColor.
    LumoRgbColor red{0xFFFF, 0, 0};
    lumoDrawerSuiteTable.setRgbColor(drawer, &red);
    LumoRect everything{-1000, -1000, 1000, 1000};
    lumoDrawerSuiteTable.fillRect(drawer, &everything);
}

class SnapshotTest : public DialogFixture {
protected:
    ~SnapshotTest() override
    {
        // A test that wrote only one of the two files is fine: remove() just fails on the other,
        // and its result is ignored.
        for (const std::string& path : {first, last})
            std::remove(path.c_str());
    }

    // The process id keeps test processes running at the same time from overwriting each other's
    // pictures.
    std::string first = ::testing::TempDir() + "dialog-snapshot-" + std::to_string(getpid()) + "-first.png";
    std::string last = ::testing::TempDir() + "dialog-snapshot-" + std::to_string(getpid()) + "-last.png";
};

// Takes one snapshot by an action and one through finalSnapshotPath, with OK disabled in between,
// then compares pixels of both files. The bounds are copied out while the dialog is open because
// they are needed after run() has returned.
TEST_F(SnapshotTest, TheWholeDialogWithItsPanesAsDrawn)
{
    dialogs.finalSnapshotPath = last;
    LumoRect pane{};
    LumoRect ok{};
    run(importDialogId, [&](ModalDialog& dialog) {
        lumoDialogSuiteTable.setTitle(&dialog, "Snapshot");
        lumoItemSuiteTable.setDrawProc(item(dialog, 3), drawRedPane);
        lumoItemSuiteTable.getBounds(item(dialog, 3), &pane);
        lumoItemSuiteTable.getBounds(item(dialog, 1), &ok);
        act(dialog, "snapshot \"" + first + "\"");
        lumoItemSuiteTable.enable(item(dialog, 1), 0);
        act(dialog, "cancel");
    });
    EXPECT_EQ(dialogs.snapshots, (std::vector<std::string>{first, last}));

    // A border of one pixel and a caption of 20 around the 697 x 601 window.
    PngFile image = readPng(first);
    ASSERT_EQ(image.width, 699);
    ASSERT_EQ(image.height, 623);
    // Item bounds are relative to the window's content, so picture coordinates need the border
    // added, and vertically the caption too.
    int x0 = DialogSnapshot::border;
    int y0 = DialogSnapshot::border + DialogSnapshot::captionHeight;
    EXPECT_EQ(image.at(0, 0), palette::darkShadow);
    EXPECT_EQ(image.at(image.width - 2, 5), palette::caption);
    EXPECT_EQ(image.at(x0 + pane.left, y0 + pane.top), paneColor);
    // Right and bottom are exclusive: right - 1 is the pane's last column, and right is already
    // the frame.
    EXPECT_EQ(image.at(x0 + pane.right - 1, y0 + pane.bottom - 1), paneColor);
    EXPECT_EQ(image.at(x0 + pane.right, y0 + pane.top), palette::shadow) << "the pane's frame";
    EXPECT_EQ(image.at(x0 + pane.right + 1, y0 + pane.top), palette::face);

    // OK was enabled in the first snapshot and disabled in the last: its
    // text goes from black to grey.
    auto countInOk = [&](const PngFile& file, Pixel color) {
        int count = 0;
        // Stays two pixels inside the button's bounds, so its edges are not counted as text.
        for (int y = ok.top + 2; y < ok.bottom - 2; ++y)
            for (int x = ok.left + 2; x < ok.right - 2; ++x)
                count += file.at(x0 + x, y0 + y) == color ? 1 : 0;
        return count;
    };
    PngFile final = readPng(last);
    EXPECT_GT(countInOk(image, palette::black), 0);
    EXPECT_EQ(countInOk(final, palette::black), 0);
    // Equal counts show that the same amount of text was drawn, only in another colour.
    EXPECT_EQ(countInOk(final, palette::shadow), countInOk(image, palette::black));
}

TEST_F(SnapshotTest, AnUnwritableSnapshotIsTheActionsFault)
{
    run(aboutDialogId, [&](ModalDialog& dialog) {
        // The error is caught inside the callback, since one that escaped it would make run() fail
        // the test.
        try {
            act(dialog, "snapshot /nonexistent/dir/a.png");
            ADD_FAILURE() << "no error";
        } catch (const ActionError& error) {
            EXPECT_STREQ(error.what(), "test:1: snapshot: cannot write /nonexistent/dir/a.png: No such file or directory");
        }
    });
    EXPECT_TRUE(dialogs.snapshots.empty());
}

// The window is 600 x 399 pixels and only the border of one pixel is added on each side, giving
// 602 x 401; a caption would add 20 rows.
TEST_F(SnapshotTest, AboutBoxHasNoCaption)
{
    run(aboutDialogId, [&](ModalDialog& dialog) { act(dialog, "snapshot \"" + first + "\"\nclick 1"); });
    PngFile image = readPng(first);
    EXPECT_EQ(image.width, 602);
    EXPECT_EQ(image.height, 401);
}

}  // namespace
