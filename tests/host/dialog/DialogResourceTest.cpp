// Dialog resources: the module's dialog tables written as the module file
// carries them and read back as the dialog manager builds them; damaged
// resources refused.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "DialogResource.h"
#include "DialogResourceWriter.h"
#include "DialogTemplates.h"
#include "ModuleFileError.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Writes each table, reads the bytes back and compares field by field. This shows that writer and
// reader agree with each other; the byte layout itself is pinned by the about box test.
TEST(DialogResource, EveryItemOfBothDialogsSurvivesWritingAndReading)
{
    std::vector<int32_t> ids;
    for (const DialogTemplate& source : dialogTemplates()) {
        // Adds the dialog's id to failure messages, as the inner trace does with the item number;
        // otherwise a mismatch in the loops would not tell which entry it belongs to.
        SCOPED_TRACE(source.resourceId);
        ids.push_back(source.resourceId);
        DialogResource read = parseDialogResource(source.resourceId, dialogResourceBytes(source));
        EXPECT_EQ(read.resourceId, source.resourceId);
        EXPECT_EQ(read.captioned, source.captioned);
        EXPECT_EQ(read.width, source.width);
        EXPECT_EQ(read.height, source.height);
        EXPECT_EQ(read.fontName, source.fontName);
        EXPECT_EQ(read.fontSize, source.fontSize);
        // Asserted rather than expected, because the loop below indexes the items read by the
        // source's count.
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
    // Fixes the set and order of the dialogs, and keeps the test from passing on an empty list of
    // templates.
    EXPECT_EQ(ids, (std::vector<int32_t>{aboutDialogId, importDialogId}));
}

// Finds the about dialog by id, so its place in the list does not matter. If it is absent, the
// exception fails the test that asked for it.
const DialogTemplate& aboutTemplate()
{
    for (const DialogTemplate& dialog : dialogTemplates())
        if (dialog.resourceId == aboutDialogId)
            return dialog;
    throw std::logic_error("no about dialog");
}

// The about box, byte by byte: 400 x 246 units, no caption, one picture.
const Bytes aboutBytes = {
    1, 0,                                                    // version
    0, 0,                                                    // flags
    0x90, 0x01, 0xF6, 0x00,                                  // 400 x 246
    8, 0, 12, 'M', 'S', ' ', 'S', 'h', 'e', 'l', 'l', ' ', 'D', 'l', 'g',  // font
    1, 0,                                                    // one item
    1, 0, 12,                                                // item 1, a picture
    0, 0, 0, 0, 0x90, 0x01, 0xF6, 0x00,                      // at 0, 0, 400 x 246
    1, 0,                                                    // bitmap 1
    0,                                                       // no text
};

TEST(DialogResource, AboutBoxIsWrittenAsTheFormatSays)
{
    // Compared with bytes written out by hand, so a mistake shared by writer and reader cannot
    // cancel out. Numbers of two bytes have the low byte first: 0x90, 0x01 is 0x0190, or 400.
    EXPECT_EQ(dialogResourceBytes(aboutTemplate()), aboutBytes);
}

TEST(DialogResource, DamagedResourcesAreRefused)
{
    // One way to damage the about box and the exact message it must bring. The lambdas capture
    // nothing, which lets them convert to the plain function pointer.
    struct Case {
        const char* name;
        void (*damage)(Bytes& bytes);
        const char* message;
    };
    // Offsets into aboutBytes: flags at 2, width at 4, height at 6, item count at 23, item kind at
    // 27, then x, y, width and height from 28 in steps of two, 39 bytes in all. Coordinates are
    // signed, so 0xF6, 0xFF reads as -10. The order of checks matters too: 256 items are refused
    // for their number, although the bytes would also run out after the first.
    const Case cases[] = {
        {"cut short", [](Bytes& b) { b.erase(b.begin() + 30, b.end()); },
         "dialog resource 16000 ends early: 2 bytes wanted at byte 30 of 30"},
        {"more items than it holds", [](Bytes& b) { b[23] = 2; },
         "dialog resource 16000 ends early: 2 bytes wanted at byte 39 of 39"},
        {"unknown version", [](Bytes& b) { b[0] = 2; }, "dialog resource 16000 of unknown version 2"},
        {"unknown flag", [](Bytes& b) { b[2] = 2; }, "dialog resource 16000 has unknown flags 2"},
        {"negative dialog size", [](Bytes& b) { b[7] = 0xFF; },
         "dialog resource 16000 has a negative size: 400 x -10"},
        {"unknown item kind", [](Bytes& b) { b[27] = 13; }, "dialog resource 16000, item 1 is of unknown kind 13"},
        {"negative item size", [](Bytes& b) { b[32] = b[33] = 0xFF; },
         "dialog resource 16000, item 1 has a negative size: -1 x 246"},
        {"bytes after the last item", [](Bytes& b) { b.push_back(0); },
         "dialog resource 16000 goes on for 1 bytes after its last item"},
        // The window is made at the dialog's size: 1280 x 665 units fill the screen.
        {"32767 x 32767 units", [](Bytes& b) { b[4] = b[6] = 0xFF, b[5] = b[7] = 0x7F; },
         "dialog resource 16000 of 32767 x 32767 units is larger than the screen of 1920 x 1080 pixels"},
        {"one unit wider than the screen", [](Bytes& b) { b[4] = 0x01, b[5] = 0x05; },
         "dialog resource 16000 of 1281 x 246 units is larger than the screen of 1920 x 1080 pixels"},
        {"one unit taller than the screen", [](Bytes& b) { b[6] = 0x9A, b[7] = 0x02; },
         "dialog resource 16000 of 400 x 666 units is larger than the screen of 1920 x 1080 pixels"},
        {"256 items", [](Bytes& b) { b[23] = 0, b[24] = 1; },
         "dialog resource 16000 has 256 items, more than the 255 a dialog may have"},
        {"item past the right edge", [](Bytes& b) { b[28] = 1; },
         "dialog resource 16000, item 1 at 1, 0, 400 x 246 lies outside the dialog of 400 x 246"},
        {"item above the top", [](Bytes& b) { b[30] = b[31] = 0xFF; },
         "dialog resource 16000, item 1 at 0, -1, 400 x 246 lies outside the dialog of 400 x 246"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so damage never adds up and each message has a single cause.
        Bytes bytes = aboutBytes;
        c.damage(bytes);
        try {
            parseDialogResource(aboutDialogId, bytes);
            // Reached only when the damaged bytes were accepted. An exception of another type is
            // not caught below and fails the test as well.
            ADD_FAILURE() << "read";
        } catch (const ModuleFileError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

TEST(DialogResource, DialogThatFillsTheScreenIsRead)
{
    Bytes bytes = aboutBytes;
    // Sets 0x0500 = 1280 and 0x0299 = 665, the largest size accepted on each axis; the cases above
    // refuse 1281 and 666. The picture keeps its 400 x 246 units and so still lies inside the
    // dialog.
    bytes[4] = 0x00, bytes[5] = 0x05, bytes[6] = 0x99, bytes[7] = 0x02;
    DialogResource read = parseDialogResource(aboutDialogId, bytes);
    EXPECT_EQ(read.width, 1280);
    EXPECT_EQ(read.height, 665);
}

TEST(DialogResource, WriterRefusesWhatTheFormatCannotHold)
{
    const std::string longText(256, 'x');
    // Each item breaks one limit: x = 40000 is above 32767, the most a signed number of two bytes
    // holds, and a text of 256 characters is one more than its single length byte can count.
    const ItemTemplate items[] = {
        {1, ItemKind::text, "", 40000, 0, 10, 10},
        {1, ItemKind::text, longText.c_str(), 0, 0, 10, 10},
    };
    DialogTemplate dialog = aboutTemplate();
    // Changes a copy of the about template to hold one item, so each write meets just one of the
    // bad items. The exception types differ, telling a number out of range from a text too long.
    dialog.itemCount = 1;
    dialog.items = &items[0];
    EXPECT_THROW(dialogResourceBytes(dialog), std::out_of_range);
    dialog.items = &items[1];
    EXPECT_THROW(dialogResourceBytes(dialog), std::length_error);
}

}  // namespace
