// Dialog resources: the module's dialog tables written as the module file
// carries them, extended dialog templates, and read back as the dialog
// manager builds them; damaged resources refused.
#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "DialogResource.h"
#include "DialogTemplateWriter.h"
#include "DialogTemplates.h"
#include "ModuleFileError.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Writes each dialog table to bytes, parses those bytes and compares every field with the table,
// so a field that the writer and the reader treat differently shows up here. A mistake they share
// would pass, which is why the about box is also compared with bytes laid out by hand.
TEST(DialogResource, EveryItemOfBothDialogsSurvivesWritingAndReading)
{
    std::vector<int32_t> ids;
    for (const DialogTemplate& source : dialogTemplates()) {
        SCOPED_TRACE(source.resourceId);
        ids.push_back(source.resourceId);
        DialogResource read = parseDialogResource(source.resourceId, dialogTemplateBytes(source));
        EXPECT_EQ(read.resourceId, source.resourceId);
        EXPECT_EQ(read.captioned, source.captioned);
        EXPECT_EQ(read.width, source.width);
        EXPECT_EQ(read.height, source.height);
        EXPECT_EQ(read.fontName, source.fontName);
        EXPECT_EQ(read.fontSize, source.fontSize);
        // The count has to stop the test when it differs, because the loop below indexes
        // read.items by the source's count.
        ASSERT_EQ(read.items.size(), source.itemCount);
        for (size_t i = 0; i < source.itemCount; ++i) {
            const ItemTemplate& expected = source.items[i];
            const ItemResource& item = read.items[i];
            SCOPED_TRACE(expected.number);
            EXPECT_EQ(item.number, expected.number);
            EXPECT_EQ(item.kind, expected.kind);
            EXPECT_EQ(item.text, expected.text);
            EXPECT_EQ(item.x, expected.x);
            EXPECT_EQ(item.y, expected.y);
            EXPECT_EQ(item.width, expected.width);
            EXPECT_EQ(item.height, expected.height);
            EXPECT_EQ(item.bitmap, expected.bitmap);
        }
    }
    // Pins the number and order of the dialogs as well, so the loop above cannot pass by having
    // visited nothing.
    EXPECT_EQ(ids, (std::vector<int32_t>{aboutDialogId, importDialogId}));
}

// Searches by resource id, so the order of the tables does not matter here. There is no sensible
// reference to return when the id is absent, hence the exception, which gtest reports as a failure
// of the calling test.
const DialogTemplate& aboutTemplate()
{
    for (const DialogTemplate& dialog : dialogTemplates())
        if (dialog.resourceId == aboutDialogId)
            return dialog;
    throw std::logic_error("no about dialog");
}

// A text as the template holds it: UTF-16 with a zero terminator.
Bytes wide(const std::string& text)
{
    Bytes bytes;
    // Each char becomes one UTF-16 unit, low byte first, so the text must be ASCII: "S" gives 53
    // 00 in hex, and "STATIC" takes 14 bytes with its terminator.
    for (char c : text)
        bytes.insert(bytes.end(), {static_cast<uint8_t>(c), 0});
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

// Appends the parts in order and adds no padding, so the parts themselves must bring each item to
// a multiple of four bytes. The about box needs none: the 26 bytes of its font name run from byte
// 38 to 64.
Bytes joined(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The about box, byte by byte: 400 x 246 units, no caption, one picture.
const Bytes aboutBytes = joined({
    {1, 0, 0xFF, 0xFF},              // an extended template
    {0, 0, 0, 0, 0, 0, 0, 0},        // help id, extended style
    {0xC0, 0x00, 0x00, 0x80},        // popup, modal frame, font
    {1, 0},                          // one item
    {0, 0, 0, 0, 0x90, 0x01, 0xF6, 0x00},  // at 0, 0: 400 x 246
    {0, 0, 0, 0},                    // no menu, the default class
    wide(""),                        // the title
    {8, 0, 0, 0, 0, 1},              // 8 points, weight, italic, character set
    wide("MS Shell Dlg"),            // ends at byte 64, where the item starts
    {0, 0, 0, 0, 0, 0, 0, 0},        // help id, extended style
    {0x0E, 0x00, 0x00, 0x50},        // child, visible, a bitmap control
    {0, 0, 0, 0, 0x90, 0x01, 0xF6, 0x00},  // at 0, 0: 400 x 246
    {1, 0, 0, 0},                    // item 1
    wide("STATIC"),                  // the class
    {0xFF, 0xFF, 1, 0},              // bitmap 1
    {0, 0},                          // no creation data
});

// Checks the writer without the reader, against bytes that do not come from either of them.
TEST(DialogResource, AboutBoxIsWrittenAsTheFormatSays)
{
    EXPECT_EQ(dialogTemplateBytes(aboutTemplate()), aboutBytes);
}

// Each case spoils a few bytes of the valid about box and expects the exact message. The offsets
// follow aboutBytes: style at 12, item count at 16, width at 22, height at 24; then for the item
// its style at 72, x, y, width and height from 76, and its bitmap at 102. A change to the layout
// of aboutBytes moves all of these.
TEST(DialogResource, DamagedResourcesAreRefused)
{
    struct Case {
        const char* name;
        // A plain function pointer suffices because the lambdas capture nothing.
        void (*damage)(Bytes& bytes);
        const char* message;
    };
    // Numbers are stored low byte first. Setting byte 25 to 0xFF turns the height 0x00F6 into
    // 0xFFF6, which is -10 as a signed 16-bit value. With two items announced, the second would
    // start at byte 108, exactly where the data ends. The case of 256 items still holds only one,
    // so its message also shows that the count is checked before the items are read.
    const Case cases[] = {
        {"cut short", [](Bytes& b) { b.erase(b.begin() + 30, b.end()); },
         "dialog resource 16000 ends early: 2 bytes wanted at byte 30 of 30"},
        {"more items than it holds", [](Bytes& b) { b[16] = 2; },
         "dialog resource 16000 ends early: 4 bytes wanted at byte 108 of 108"},
        {"not an extended template", [](Bytes& b) { b[2] = 0; },
         "dialog resource 16000 is not an extended dialog template"},
        {"no font", [](Bytes& b) { b[12] = 0x80; }, "dialog resource 16000 names no font"},
        {"negative dialog size", [](Bytes& b) { b[25] = 0xFF; },
         "dialog resource 16000 has a negative size: 400 x -10"},
        {"a control of no item kind", [](Bytes& b) { b[72] = 0x0F; },
         "dialog resource 16000, item 1 is a control of class STATIC and style 1342177295, which is no item kind"},
        {"a picture without a bitmap", [](Bytes& b) { b[102] = b[103] = 0; },
         "dialog resource 16000, item 1 shows no bitmap resource"},
        {"negative item size", [](Bytes& b) { b[80] = b[81] = 0xFF; },
         "dialog resource 16000, item 1 has a negative size: -1 x 246"},
        {"bytes after the last item", [](Bytes& b) { b.push_back(0); },
         "dialog resource 16000 goes on for 1 bytes after its last item"},
        // The window is made at the dialog's size: 1280 x 665 units fill the screen.
        {"32767 x 32767 units", [](Bytes& b) { b[22] = b[24] = 0xFF, b[23] = b[25] = 0x7F; },
         "dialog resource 16000 of 32767 x 32767 units is larger than the screen of 1920 x 1080 pixels"},
        {"one unit wider than the screen", [](Bytes& b) { b[22] = 0x01, b[23] = 0x05; },
         "dialog resource 16000 of 1281 x 246 units is larger than the screen of 1920 x 1080 pixels"},
        {"one unit taller than the screen", [](Bytes& b) { b[24] = 0x9A, b[25] = 0x02; },
         "dialog resource 16000 of 400 x 666 units is larger than the screen of 1920 x 1080 pixels"},
        {"256 items", [](Bytes& b) { b[16] = 0, b[17] = 1; },
         "dialog resource 16000 has 256 items, more than the 255 a dialog may have"},
        {"item past the right edge", [](Bytes& b) { b[76] = 1; },
         "dialog resource 16000, item 1 at 1, 0, 400 x 246 lies outside the dialog of 400 x 246"},
        {"item above the top", [](Bytes& b) { b[78] = b[79] = 0xFF; },
         "dialog resource 16000, item 1 at 0, -1, 400 x 246 lies outside the dialog of 400 x 246"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case keeps one case's damage out of the next.
        Bytes bytes = aboutBytes;
        c.damage(bytes);
        try {
            parseDialogResource(aboutDialogId, bytes);
            // Reached only when the parser accepts the damaged bytes.
            ADD_FAILURE() << "read";
        } catch (const ModuleFileError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

// The accepted side of the limit that the one-unit-larger cases above cross: 0x0500 is 1280 and
// 0x0299 is 665. The item stays at 400 x 246 and so still lies inside the dialog.
TEST(DialogResource, DialogThatFillsTheScreenIsRead)
{
    Bytes bytes = aboutBytes;
    bytes[22] = 0x00, bytes[23] = 0x05, bytes[24] = 0x99, bytes[25] = 0x02;
    DialogResource read = parseDialogResource(aboutDialogId, bytes);
    EXPECT_EQ(read.width, 1280);
    EXPECT_EQ(read.height, 665);
}

// Each item has a single value out of range: 40000 exceeds 32767, the largest signed 16-bit
// coordinate, and 70000 is refused as an item number although the template gives that number four
// bytes.
TEST(DialogResource, WriterRefusesWhatTheTemplateCannotHold)
{
    const ItemTemplate items[] = {
        {1, ItemKind::text, "", 40000, 0, 10, 10},
        {70000, ItemKind::text, "", 0, 0, 10, 10},
    };
    // Works on a copy, so the module's own table keeps its items. The count of one matches the
    // single item that the pointer is set to in the loop.
    DialogTemplate dialog = aboutTemplate();
    dialog.itemCount = 1;
    for (const ItemTemplate& item : items) {
        dialog.items = &item;
        EXPECT_THROW(dialogTemplateBytes(dialog), std::out_of_range) << item.number;
    }
}

}  // namespace
