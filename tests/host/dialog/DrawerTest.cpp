// The software rasterizer behind drawers and images: what each operation
// touches, clipped to its rectangle, and the pixel layout images have.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <ostream>
#include <vector>

#include "DialogFixture.h"
#include "DialogImage.h"
#include "Drawer.h"

namespace {

// Differs from the ink and from black, so a pixel that was drawn on can be told from one left
// alone.
constexpr Pixel untouched = rgb(1, 2, 3);
constexpr Pixel ink = rgb(200, 10, 20);
// The drawer's rectangle in a 20 x 20 image.
constexpr LumoRect area{5, 5, 15, 15};

// One drawing operation and the number of pixels it should change. Coordinates count from the
// drawer's own corner, so (0, 0) is pixel (5, 5) of the image.
struct ClipCase {
    const char* name;
    std::function<void(Drawer&)> draw;
    int expectedInside;
};

// GoogleTest finds this by argument type and prints the name in place of the raw bytes.
void PrintTo(const ClipCase& c, std::ostream* out)
{
    *out << c.name;
}

class ClipTest : public ::testing::TestWithParam<ClipCase> {};

// Paints the whole target in one known colour, draws, then looks for every pixel that differs.
// Pixels changed outside the rectangle fail one by one with their position; those inside are
// counted, so an operation that draws too little fails as well.
TEST_P(ClipTest, DrawsOnlyInsideItsRectangle)
{
    DialogImage target(20, 20);
    for (int32_t y = 0; y < 20; ++y)
        for (int32_t x = 0; x < 20; ++x)
            target.setPixel(x, y, untouched);
    Drawer drawer(target, area, rgb(0, 0, 0));
    drawer.color = ink;
    GetParam().draw(drawer);

    int inside = 0;
    for (int32_t y = 0; y < 20; ++y) {
        for (int32_t x = 0; x < 20; ++x) {
            // Left and top belong to the rectangle, right and bottom do not: 5 to 14 each way, 100
            // pixels in all.
            bool within = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
            if (target.pixel(x, y) == untouched)
                continue;
            EXPECT_TRUE(within) << "pixel " << x << ", " << y;
            inside += within ? 1 : 0;
        }
    }
    EXPECT_EQ(inside, GetParam().expectedInside);
}

// The full fill covers 10 * 10 = 100 pixels, and the long horizontal line keeps 10 of its columns.
// The diagonal's ends are 2147483647 apart on each axis, the largest difference an int holds; at
// slope one it crosses the rectangle from (0, 0) to (9, 9), again 10 pixels.
INSTANTIATE_TEST_SUITE_P(
    Drawer, ClipTest,
    ::testing::Values(
        ClipCase{"fill reaching past every edge", [](Drawer& d) { d.fillRect({-100, -100, 100, 100}); }, 100},
        ClipCase{"fill of an empty rectangle", [](Drawer& d) { d.fillRect({4, 4, 4, 9}); }, 0},
        ClipCase{"line with both ends drawn", [](Drawer& d) { d.drawLine({0, 0}, {3, 0}); }, 4},
        ClipCase{"line across and beyond", [](Drawer& d) { d.drawLine({-1000, 2}, {1000, 2}); }, 10},
        ClipCase{"diagonal from far away", [](Drawer& d) { d.drawLine({INT_MIN / 2, INT_MIN / 2}, {INT_MAX / 2, INT_MAX / 2}); }, 10},
        ClipCase{"line wholly outside", [](Drawer& d) { d.drawLine({-5, -1}, {40, -1}); }, 0},
        ClipCase{"image half outside",
                 [](Drawer& d) {
                     // Placed at (-2, 8), the image has only its two right columns and two upper
                     // rows inside, 2 * 2 = 4 pixels.
                     DialogImage image(4, 4);
                     d.drawImage(image, {-2, 8});
                 },
                 4},
        // Of the glyph l, two pixels of its stem and two of its foot fall inside.
        ClipCase{"text at a negative position", [](Drawer& d) { d.drawText("l", {-2, -4}); }, 4}));

// Checks the placing of glyphs through one column: x = 2 is the text's left edge, where the H has
// its stem.
TEST(DrawerText, GlyphsSitInTheirCellsAndLinesBreak)
{
    DialogImage target(30, 30);
    Drawer drawer(target, target.bounds(), rgb(0, 0, 0));
    drawer.drawText("H\nH", {2, 1}, ink);
    // The left stem of an H: seven rows, from the text's top.
    for (int32_t y = 0; y < 30; ++y) {
        // The first line's stem covers rows 1 to 7 and the second's rows 12 to 18, so lines are 11
        // rows apart.
        bool stem = (y >= 1 && y < 8) || (y >= 12 && y < 19);
        EXPECT_EQ(target.pixel(2, y) == ink, stem) << "row " << y;
    }
    for (int32_t y = 0; y < 30; ++y) {
        for (int32_t x = 0; x < 30; ++x) {
            // The glyph's ink spans five columns, 2 to 6; ink beyond them would mean that a
            // character left its cell or that the break moved the text sideways.
            if (x < 2 || x > 6) {
                EXPECT_NE(target.pixel(x, y), ink) << x << ", " << y;
            }
        }
    }
}

using ImageTest = DialogFixture;

// Draws two known pixels through the suite tables and reads the bytes back, fixing the row length,
// the channel order and the reduction from 16 to 8 bits.
TEST_F(ImageTest, ImagesHavePaddedRowsOfBlueGreenRedAlpha)
{
    LumoImage image = lumoImageSuiteTable.create(10, 3);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(lumoImageSuiteTable.getWidth(image), 10);
    EXPECT_EQ(lumoImageSuiteTable.getHeight(image), 3);
    // Ten pixels of four bytes take 40, so each row ends in 8 bytes of padding. Code that walks
    // the pixels must step by this value and not by the width.
    EXPECT_EQ(lumoImageSuiteTable.getRowBytes(image), 48);

    LumoDrawer drawer = lumoImageSuiteTable.beginDrawing(image);
    LumoRect bounds{};
    lumoDrawerSuiteTable.getBounds(drawer, &bounds);
    EXPECT_EQ(bounds.right, 10);
    EXPECT_EQ(bounds.bottom, 3);
    lumoDrawerSuiteTable.clearRect(drawer, &bounds);
    LumoRgbColor orange{0xFFFF, 0x8000, 0x0000};
    lumoDrawerSuiteTable.setRgbColor(drawer, &orange);
    // Right and bottom are exclusive, so this covers just the pixel (9, 2).
    LumoRect lastPixel{9, 2, 10, 3};
    lumoDrawerSuiteTable.fillRect(drawer, &lastPixel);
    lumoDrawerSuiteTable.setColor(drawer, lumoColorBlack);
    LumoPoint origin{0, 0};
    // Both ends of a line are drawn, so a line from a point to itself sets one pixel.
    lumoDrawerSuiteTable.drawLine(drawer, &origin, &origin);
    lumoImageSuiteTable.endDrawing(image);

    const uint8_t* pixels = lumoImageSuiteTable.beginPixelAccess(image);
    // Two whole rows of 48 bytes and nine pixels of four: byte 132.
    const uint8_t* last = pixels + 2 * 48 + 9 * 4;
    // Orange comes back as blue 0x00, green 0x80, red 0xFF and an opaque alpha, each channel cut
    // from 16 bits to 8. In the first row, the black pixel is followed by the white that clearRect
    // left.
    EXPECT_EQ(std::vector<uint8_t>(last, last + 4), (std::vector<uint8_t>{0x00, 0x80, 0xFF, 0xFF}));
    EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 8), (std::vector<uint8_t>{0, 0, 0, 255, 255, 255, 255, 255}));
    lumoImageSuiteTable.endPixelAccess(image);

    // A canvas with no width still counts as a live image and gives a pixel pointer that is not
    // null.
    LumoImage canvas = lumoImageSuiteTable.createCanvas(0, 5);
    ASSERT_NE(canvas, nullptr);
    EXPECT_NE(lumoImageSuiteTable.beginPixelAccess(canvas), nullptr);
    lumoImageSuiteTable.endPixelAccess(canvas);
    EXPECT_EQ(dialogs.liveImageCount(), 2u);
    lumoImageSuiteTable.destroy(canvas);
    lumoImageSuiteTable.destroy(image);
    EXPECT_EQ(dialogs.liveImageCount(), 0u);
}

// Each wrong call adds one message and the test carries on, so the list at the end also fixes
// their order.
TEST_F(ImageTest, MisuseIsReportedNotFollowed)
{
    protocolErrorsExpected = true;
    EXPECT_EQ(lumoImageSuiteTable.create(-1, 4), nullptr);
    LumoImage image = lumoImageSuiteTable.create(2, 2);
    lumoImageSuiteTable.endPixelAccess(image);
    LumoDrawer drawer = lumoImageSuiteTable.beginDrawing(image);
    lumoDrawerSuiteTable.setColor(drawer, 99);
    lumoImageSuiteTable.endDrawing(image);
    // The drawer stopped being valid at endDrawing, so the message differs from the one for a bad
    // colour code.
    lumoDrawerSuiteTable.setColor(drawer, lumoColorWhite);
    lumoImageSuiteTable.destroy(image);
    // The second destroy must be recognised from the handle alone, as the image is already gone.
    lumoImageSuiteTable.destroy(image);
    EXPECT_EQ(dialogs.protocolErrors,
              (std::vector<std::string>{"create image: negative size -1 x 4", "endPixelAccess: no pixel access open",
                                        "setColor: no colour code 99", "setColor: not a drawer in use",
                                        "destroy image: not a live image"}));
}

}  // namespace
