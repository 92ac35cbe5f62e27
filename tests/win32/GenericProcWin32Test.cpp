// The generic dialog procedure as Windows runs it: exported at ordinal 1
// under its stdcall name, handed to the system's dialog manager as a
// DLGPROC for a modal dialog of the module's own templates, with a handler
// object as the creation parameter.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <vector>

#include "GenericDialogProc.h"
#include "ModuleDialogs.h"

namespace {

// Clicks OK as soon as the dialog opens, noting where it opened and what reached it.
struct ClosingHandler : DialogHandler {
    ClosingHandler() : DialogHandler{&closingTable, nullptr} {}

    static ClosingHandler& of(DialogHandler* self) { return *static_cast<ClosingHandler*>(self); }
    static void DIALOG_HANDLER_CALL onInit(DialogHandler* self)
    {
        GetWindowRect(self->window, &of(self).openedAt);
        PostMessageA(self->window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    static void DIALOG_HANDLER_CALL onCommand(DialogHandler* self, int controlId)
    {
        of(self).commands.push_back(controlId);
    }
    static const DialogHandlerTable closingTable;

    RECT openedAt{};
    std::vector<int> commands;
};

const DialogHandlerTable ClosingHandler::closingTable = {nullptr, &ClosingHandler::onInit, &ClosingHandler::onCommand,
                                                         nullptr};

class GenericProcWin32 : public testing::Test {
protected:
    void SetUp() override
    {
        module_ = LoadLibraryA(FITS_MODULE_PATH);
        ASSERT_NE(module_, nullptr);
    }
    void TearDown() override { FreeLibrary(module_); }

    HMODULE module_ = nullptr;
};

TEST_F(GenericProcWin32, ARealModalDialogOpensCentredReachesItsHandlerAndClosesOnOk)
{
    FARPROC byName = GetProcAddress(module_, "_GenericProc@16");
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(GetProcAddress(module_, MAKEINTRESOURCEA(1)), byName);
    auto proc = reinterpret_cast<DLGPROC>(reinterpret_cast<void (*)()>(byName));

    ClosingHandler handler;
    INT_PTR ended = DialogBoxParamA(module_, MAKEINTRESOURCEA(aboutDialogId), nullptr, proc,
                                    reinterpret_cast<LPARAM>(static_cast<DialogHandler*>(&handler)));
    EXPECT_EQ(ended, IDOK);
    EXPECT_NE(handler.window, nullptr);
    EXPECT_EQ(handler.commands, std::vector<int>{IDOK});

    // Over the desktop's client area, a third of the way down, shifted left
    // by two thirds of a caption button: the about box has no system menu.
    RECT desktop{};
    GetClientRect(GetDesktopWindow(), &desktop);
    const LONG width = handler.openedAt.right - handler.openedAt.left;
    const LONG height = handler.openedAt.bottom - handler.openedAt.top;
    LONG shift = GetSystemMetrics(SM_CXSIZE);
    shift -= shift / 3;
    EXPECT_EQ(handler.openedAt.left, std::max<LONG>(0, desktop.right - width) / 2 - shift);
    EXPECT_EQ(handler.openedAt.top, std::max<LONG>(0, desktop.bottom - height) / 3);
}

TEST_F(GenericProcWin32, WithoutAHandlerCancelStillClosesTheDialog)
{
    auto proc = reinterpret_cast<DLGPROC>(reinterpret_cast<void (*)()>(GetProcAddress(module_, "_GenericProc@16")));
    ASSERT_NE(proc, nullptr);
    HWND dialog = CreateDialogParamA(module_, MAKEINTRESOURCEA(aboutDialogId), nullptr, proc, 0);
    ASSERT_NE(dialog, nullptr);
    // Ending a modeless dialog hides it; the procedure answers every command.
    EXPECT_EQ(SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0), 0);
    EXPECT_FALSE(IsWindowVisible(dialog));
    DestroyWindow(dialog);
}

}  // namespace
