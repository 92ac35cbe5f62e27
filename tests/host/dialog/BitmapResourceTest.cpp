// Bitmap resources as the dialog manager reads them: rows turned top-down,
// padding skipped, other kinds and damage refused, and a picture whose
// bitmap the module lacks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BitmapResource.h"
#include "DialogFixture.h"
#include "DialogTemplateWriter.h"
#include "DialogTemplates.h"
#include "ItemPainter.h"
#include "ModuleFileError.h"
#include "ModuleResourceArchive.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Stores the value low byte first, the order in which bitmap headers keep their fields: 40 at byte
// 0 becomes 28 00 00 00 in hex. The four bytes must already exist, since nothing here grows the
// vector.
void put32(Bytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A 3 x 2 bitmap whose pixel x, y (top-down) is red 10x + y, green 100 + y,
// blue 200 + x: rows of 9 bytes padded to 12, the bottom row first.
Bytes smallBitmap()
{
    // 40 bytes of header and 24 of pixels, 64 together. The zeros also stand for the fields not
    // set below, such as the compression at byte 16 and the colour count at byte 32, which the
    // damage cases change.
    Bytes bytes(40 + 2 * 12, 0);
    put32(bytes, 0, 40);
    put32(bytes, 4, 3);
    put32(bytes, 8, 2);
    bytes[12] = 1;   // planes
    bytes[14] = 24;  // bits per pixel
    for (int y = 0; y < 2; ++y) {
        // y counts from the top but the file begins with the bottom row, so y = 0 goes to byte 52
        // and y = 1 to byte 40.
        size_t row = 40 + static_cast<size_t>(1 - y) * 12;
        for (int x = 0; x < 3; ++x) {
            // A 24-bit pixel is stored blue, green, red, the reverse of the order that rgb()
            // takes.
            bytes[row + 3 * x] = static_cast<uint8_t>(200 + x);
            bytes[row + 3 * x + 1] = static_cast<uint8_t>(100 + y);
            bytes[row + 3 * x + 2] = static_cast<uint8_t>(10 * x + y);
        }
        // A reader that stepped 9 bytes a row instead of 12 would take this byte, at 49, for the
        // blue of the next row's first pixel and find 238 where 200 belongs.
        bytes[row + 9] = 0xEE;  // padding, never a pixel
    }
    return bytes;
}

// The colours encode both coordinates, so a flipped row, a shifted column or exchanged channels
// would show up as a wrong pixel. Pixel 2, 1, for example, must be red 21, green 101, blue 202.
TEST(BitmapResource, RowsComeTopDownWithoutTheirPadding)
{
    auto image = parseBitmapResource(7, smallBitmap());
    ASSERT_EQ(image->width(), 3);
    ASSERT_EQ(image->height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(image->pixel(x, y), rgb(static_cast<uint8_t>(10 * x + y), static_cast<uint8_t>(100 + y),
                                              static_cast<uint8_t>(200 + x)))
                << x << ", " << y;
}

// Starts from a good bitmap for each case and changes one thing, so that the message must come
// from the check meant. The whole text is compared, which also covers the numbers the parser read.
TEST(BitmapResource, OtherKindsAndDamageAreRefused)
{
    struct Case {
        const char* name;
        void (*damage)(Bytes& bytes);
        const char* message;
    };
    // The side limit is tried from both sides: 4096 rows pass it and fail later for want of 4096 *
    // 12 = 49152 bytes, while 4097 fail at the limit itself. The cut header keeps 20 bytes, so the
    // next field, 4 bytes at byte 20, is the first that cannot be read.
    const Case cases[] = {
        {"older header", [](Bytes& b) { put32(b, 0, 12); }, "bitmap resource 7 has a header of 12 bytes, not 40"},
        {"top-down", [](Bytes& b) { put32(b, 8, static_cast<uint32_t>(-2)); },
         "bitmap resource 7 of 3 x -2 pixels: only bottom-up bitmaps with pixels are read"},
        {"no pixels", [](Bytes& b) { put32(b, 4, 0); },
         "bitmap resource 7 of 0 x 2 pixels: only bottom-up bitmaps with pixels are read"},
        {"8 bits", [](Bytes& b) { b[14] = 8; },
         "bitmap resource 7 has 1 planes of 8 bits, compression 0: only uncompressed 24-bit bitmaps are read"},
        {"compressed", [](Bytes& b) { put32(b, 16, 1); },
         "bitmap resource 7 has 1 planes of 24 bits, compression 1: only uncompressed 24-bit bitmaps are read"},
        {"colour table", [](Bytes& b) { put32(b, 32, 4); },
         "bitmap resource 7 has a colour table, which the pixels would follow"},
        {"last row cut", [](Bytes& b) { b.pop_back(); },
         "bitmap resource 7 holds 23 bytes of pixels, not the 24 of 3 x 2"},
        // Refused before anything the size of the claim is made.
        {"huge claim", [](Bytes& b) { put32(b, 4, 0x7FFFFFFF); },
         "bitmap resource 7 of 2147483647 x 2 pixels has a side longer than 4096"},
        {"longest side, pixels missing", [](Bytes& b) { put32(b, 8, 4096); },
         "bitmap resource 7 holds 24 bytes of pixels, not the 49152 of 3 x 4096"},
        {"side too long", [](Bytes& b) { put32(b, 8, 4097); },
         "bitmap resource 7 of 3 x 4097 pixels has a side longer than 4096"},
        {"header cut", [](Bytes& b) { b.erase(b.begin() + 20, b.end()); },
         "bitmap resource 7 ends early: 4 bytes wanted at byte 20 of 20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = smallBitmap();
        c.damage(bytes);
        try {
            parseBitmapResource(7, bytes);
            // Reached when the parser returns instead of throwing. An exception of another type is
            // not caught here and fails the test through GoogleTest.
            ADD_FAILURE() << "read";
        } catch (const ModuleFileError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

using PictureTest = DialogFixture;

TEST_F(PictureTest, APictureWhoseBitmapTheModuleLacksShowsItsBackground)
{
    protocolErrorsExpected = true;
    // Leaves the dialog templates in place, so the dialog still opens and just its picture is
    // missing.
    std::vector<ModuleResource> resources;
    for (const ModuleResource& resource : dialogs.resources.all())
        if (resource.type != bitmapType)
            resources.push_back(resource);
    dialogs.resources = ModuleResources(std::move(resources));

    run(aboutDialogId, [](ModalDialog& dialog) {
        DialogItem& picture = dialog.item(1);
        EXPECT_EQ(picture.picture, nullptr);
        dialog.paint();
        // Asks the painter for the colour instead of fixing one here, so the test holds if the
        // background changes.
        Pixel background = ItemPainter::background(picture);
        // Every seventh pixel both ways is enough to notice a drawn picture. The window has the
        // dialog's coordinates, hence the offset by the item's bounds.
        for (int32_t y = 0; y < picture.height(); y += 7)
            for (int32_t x = 0; x < picture.width(); x += 7)
                ASSERT_EQ(dialog.window().pixel(picture.bounds.left + x, picture.bounds.top + y), background);
    });
    EXPECT_EQ(dialogs.protocolErrors, std::vector<std::string>{"the module has no bitmap resource 1"});
}

// A bitmap of one colour, rows padded to 4 bytes.
Bytes plainBitmap(int32_t width, int32_t height)
{
    // Rounds up to a multiple of 4: a width of 3 gives 9 bytes and so 12, while 2048 gives 6144,
    // which needs no padding.
    const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    // Fills everything with the grey first and then clears the header, whose unset fields must be
    // zero to be accepted.
    Bytes bytes(40 + rowBytes * static_cast<size_t>(height), 0x80);
    std::fill(bytes.begin(), bytes.begin() + 40, 0);
    put32(bytes, 0, 40);
    put32(bytes, 4, static_cast<uint32_t>(width));
    put32(bytes, 8, static_cast<uint32_t>(height));
    bytes[12] = 1;
    bytes[14] = 24;
    return bytes;
}

TEST_F(PictureTest, PicturesOfOneDialogStayWithinTheirMemory)
{
    // Six pictures of one 2048 x 2048 bitmap: four images of 16 MiB fill the
    // 64 MiB that a dialog's pictures may take.
    protocolErrorsExpected = true;
    // The template below takes a pointer into this vector and a count, so the vector must stay
    // alive and unchanged until dialogTemplateBytes has run.
    std::vector<ItemTemplate> items;
    for (int32_t number = 1; number <= 6; ++number)
        items.push_back({number, ItemKind::picture, "", 10 * number, 0, 10, 10, 1});
    const DialogTemplate dialog{aboutDialogId, false, 100, 20, "MS Shell Dlg", 8, items.data(), items.size()};
    dialogs.resources = ModuleResources({{bitmapType, 1, plainBitmap(2048, 2048)},
                                         {dialogType, aboutDialogId, dialogTemplateBytes(dialog)}});

    // An image takes 4 bytes a pixel in memory, 2048 * 2048 * 4 = 16 MiB, against 3 in the file.
    // Item 4 reaches the limit exactly and is still shown; item 5 would pass it. Items that name
    // the same bitmap are counted separately.
    run(aboutDialogId, [](ModalDialog& dialog) {
        for (int32_t number = 1; number <= 6; ++number)
            EXPECT_EQ(dialog.item(number).picture != nullptr, number <= 4) << number;
    });
    EXPECT_EQ(dialogs.protocolErrors,
              (std::vector<std::string>{"dialog 16000: its pictures would take more than 64 MiB; item 5 shows none",
                                        "dialog 16000: its pictures would take more than 64 MiB; item 6 shows none"}));
}

}  // namespace
