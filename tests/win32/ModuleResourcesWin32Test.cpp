// The Windows module's resources, read back through the system's resource
// calls as the host reads them: the same bytes the ELF builds' archive
// holds, the dialogs among them (the resource compiler's templates are
// kvf-resources' byte for byte), the strings, and the module file's
// version record.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "AboutBitmap.h"
#include "DialogResource.h"
#include "DialogTemplateWriter.h"
#include "DialogTemplates.h"
#include "ModuleDialogs.h"
#include "ModuleFileError.h"
#include "ModuleIdentity.h"
#include "ModuleResourceArchive.h"
#include "ModuleResources.h"
#include "PropertyList.h"
#include "StringTable.h"
#include "Terminology.h"

namespace {

// The dialog procedure CreateDialogParamA needs. FALSE for each message leaves the handling to the
// dialog manager, and in answer to WM_INITDIALOG keeps it from setting the default focus.
INT_PTR CALLBACK ignoreMessages(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

// The expected list is built from the same tables and byte writers the project has for its
// resources, then each entry is looked up by type and id, so a difference is reported with the id
// it belongs to.
TEST(ModuleResourcesWin32, EveryResourceIsTheArchivesBytes)
{
    ModuleResources resources(FITS_MODULE_PATH);
    EXPECT_TRUE(resources.hasSection());
    struct Expected {
        uint32_t type;
        int32_t id;
        std::vector<uint8_t> data;
    };
    std::vector<Expected> expected = {
        {propertyListType, propertyListId, propertyListBytes()},
        {terminologyType, terminologyId, terminologyBytes()},
        {bitmapType, aboutBitmapId, aboutBitmapBytes()},
    };
    // A string's data is its characters alone: the range ends at end(), so a terminating zero or a
    // length prefix in what was read would make the comparison fail.
    for (const StringResource& string : moduleStrings())
        expected.push_back({stringType, string.id, {string.text.begin(), string.text.end()}});
    for (const DialogTemplate& dialog : dialogTemplates())
        expected.push_back({dialogType, dialog.resourceId, dialogTemplateBytes(dialog)});
    for (const Expected& resource : expected) {
        const ModuleResource* found = resources.find(resource.type, resource.id);
        // Fatal, since the next line dereferences the pointer.
        ASSERT_NE(found, nullptr) << resource.id;
        EXPECT_EQ(found->data, resource.data) << resource.id;
    }
    // The loop finds missing or altered resources; one the tables don't name shows only in this
    // count.
    EXPECT_EQ(resources.all().size(), expected.size());
}

TEST(ModuleResourcesWin32, DialogsAreTemplatesOfTheTables)
{
    ModuleResources resources(FITS_MODULE_PATH);
    for (const DialogTemplate& source : dialogTemplates()) {
        SCOPED_TRACE(source.resourceId);
        const ModuleResource* found = resources.find(dialogType, source.resourceId);
        ASSERT_NE(found, nullptr);
        DialogResource read = parseDialogResource(source.resourceId, found->data);
        EXPECT_EQ(read.captioned, source.captioned);
        EXPECT_EQ(read.width, source.width);
        EXPECT_EQ(read.height, source.height);
        // Typeface and size are the same for each dialog, so they are literals here and not read
        // from the table.
        EXPECT_EQ(read.fontName, "MS Shell Dlg");
        EXPECT_EQ(read.fontSize, 8);
        // Fatal on a mismatch, because the loop below indexes the items read by the table's count.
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
}

// What a Windows dialog manager reads from the template itself: a real
// dialog box made from the import dialog's template has its controls.
TEST(ModuleResourcesWin32, TheSystemBuildsTheImportDialogFromItsTemplate)
{
    // Registers the trackbar's window class. The template names that class for its sliders, and
    // creating the dialog fails if a control's class is unknown.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&controls));
    // Mapped as data, the module doesn't run its DllMain, yet the handle still serves to find the
    // dialog template.
    HMODULE module = LoadLibraryExA(FITS_MODULE_PATH, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module, nullptr);
    // A modeless dialog, so the call returns once the controls exist and the test needs no message
    // loop.
    HWND dialog = CreateDialogParamA(module, MAKEINTRESOURCEA(importDialogId), nullptr, ignoreMessages, 0);
    ASSERT_NE(dialog, nullptr);
    char text[64] = {};
    GetDlgItemTextA(dialog, importItem::preview, text, sizeof text);
    EXPECT_STREQ(text, "Preview");
    GetClassNameA(GetDlgItem(dialog, importItem::blackSlider), text, sizeof text);
    EXPECT_STREQ(text, "msctls_trackbar32");
    // The radio buttons of one group move the check among themselves.
    CheckRadioButton(dialog, importItem::eightBit, importItem::sixteenBit, importItem::sixteenBit);
    EXPECT_EQ(IsDlgButtonChecked(dialog, importItem::eightBit), BST_UNCHECKED);
    EXPECT_EQ(IsDlgButtonChecked(dialog, importItem::sixteenBit), BST_CHECKED);
    // The window goes before the module whose template it was made from is released.
    DestroyWindow(dialog);
    FreeLibrary(module);
}

TEST(ModuleResourcesWin32, TheModuleFileNamesItsVersion)
{
    DWORD handle = 0;
    // A size of 0 is how this call reports failure, such as a file without a version record.
    DWORD size = GetFileVersionInfoSizeA(FITS_MODULE_PATH, &handle);
    ASSERT_GT(size, 0u);
    std::vector<char> data(size);
    ASSERT_TRUE(GetFileVersionInfoA(FITS_MODULE_PATH, 0, size, data.data()));
    void* value = nullptr;
    UINT length = 0;
    // The block's name is the language 0409, US English, followed by the code page 04B0, which is
    // 1200, Unicode. The value returned points into data, so the buffer has to outlive its use.
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\StringFileInfo\\040904B0\\FileVersion", &value, &length));
    EXPECT_STREQ(static_cast<const char*>(value), FITS_PROJECT_VERSION);
    ASSERT_TRUE(VerQueryValueA(data.data(), "\\StringFileInfo\\040904B0\\OriginalFilename", &value, &length));
    EXPECT_STREQ(static_cast<const char*>(value), "FitsFormat.kvf");
}

// The constructor itself has to throw, and with this type: another exception, or a object left
// empty, fails the test.
TEST(ModuleResourcesWin32, AFileThatIsNoModuleIsRefused)
{
    EXPECT_THROW(ModuleResources(FITS_SAMPLE_FILE), ModuleFileError);
}

}  // namespace
