// The exported generic dialog procedure, called in the built module as a
// window system calls a dialog procedure, over the host's stand-in windows.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <ostream>
#include <string>
#include <vector>

#include "GenericDialogProc.h"
#include "HostProtocol.h"
#include "RectMatchers.h"
#include "StandInWindows.h"

namespace {

constexpr LONG screenWidth = 1024;
constexpr LONG screenHeight = 768;
// Not a multiple of 3, so that s - s / 3 (14) differs from 2s / 3 (13).
constexpr int captionButtonWidth = 20;

constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_MOUSEWHEEL = 0x020A;

// Loaded once and never closed, as a host keeps a module while its dialogs
// may be open; closing it at exit would also strand the module's own C++
// runtime's emergency exception pool, which LeakSanitizer reports. Null,
// with dlerror() set, when it cannot be had.
DLGPROC genericProc()
{
    static void* const module = dlopen(FITS_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
        return nullptr;
    return reinterpret_cast<DLGPROC>(dlsym(module, genericProcSymbol));
}

WPARAM command(int controlId, int notification)
{
    return static_cast<WPARAM>(notification) << 16 | static_cast<WPARAM>(controlId);
}

struct Message {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool operator==(const Message& other) const
    {
        return message == other.message && wParam == other.wParam && lParam == other.lParam;
    }
};

// A handler that notes what reached it, through the table the procedure calls.
struct RecordingHandler : DialogHandler {
    RecordingHandler() : DialogHandler{&recordingTable, nullptr} {}

    static RecordingHandler& of(DialogHandler* self) { return *static_cast<RecordingHandler*>(self); }
    static void onInit(DialogHandler* self)
    {
        RecordingHandler& handler = of(self);
        ++handler.inits;
        handler.frameAtInit = handler.window->frame;
    }
    static void onCommand(DialogHandler* self, int controlId) { of(self).commands.push_back(controlId); }
    static void onMessage(DialogHandler* self, UINT message, WPARAM wParam, LPARAM lParam)
    {
        of(self).messages.push_back({message, wParam, lParam});
    }
    static const DialogHandlerTable recordingTable;

    int inits = 0;
    RECT frameAtInit{};
    std::vector<int> commands;
    std::vector<Message> messages;
};

const DialogHandlerTable RecordingHandler::recordingTable = {nullptr, &RecordingHandler::onInit,
                                                              &RecordingHandler::onCommand,
                                                              &RecordingHandler::onMessage};

LPARAM creationParameter(DialogHandler* handler)
{
    return reinterpret_cast<LPARAM>(handler);
}

class GenericProcTest : public testing::Test {
protected:
    void SetUp() override
    {
        proc = genericProc();
        ASSERT_NE(proc, nullptr) << dlerror();
        windows.captionButtonWidth = captionButtonWidth;
    }

    // The module's current handler outlives a test; destroying the dialog
    // clears it before the test's handler goes.
    void TearDown() override
    {
        if (proc != nullptr)
            proc(dialog, WM_DESTROY, 0, 0);
    }

    // A parent whose frame is wider and taller than its client area on
    // every side, by different amounts.
    HWND makeParent(const RECT& clientArea)
    {
        RECT frame{clientArea.left - 4, clientArea.top - 30, clientArea.right + 12,
                   clientArea.bottom + 6};
        return windows.createWindow(nullptr, frame, clientArea, WS_SYSMENU);
    }

    // Away from where it will go, with borders and a caption, so that its
    // outer size differs from its client size.
    void makeDialog(HWND parent, LONG width, LONG height, LONG style = WS_SYSMENU)
    {
        RECT frame{5, 7, 5 + width, 7 + height};
        RECT client{frame.left + 3, frame.top + 25, frame.right - 3, frame.bottom - 3};
        dialog = windows.createWindow(parent, frame, client, style);
    }

    INT_PTR send(UINT message, WPARAM wParam, LPARAM lParam)
    {
        return proc(dialog, message, wParam, lParam);
    }

    StandInWindows windows{screenWidth, screenHeight};
    DLGPROC proc = nullptr;
    HWND dialog = nullptr;
};

struct CentringCase {
    const char* name;
    bool hasParent;
    RECT parentClientArea;
    LONG width;
    LONG height;
    LONG style;
    LONG x;
    LONG y;
};

TEST_F(GenericProcTest, InitialisationCentresTheDialog)
{
    // x = max(0, area width - w) / 2 + area left - s, y = max(0, area height - h) / 3 + area top,
    // each pulled back to max(0, screen size - size) when the dialog would leave the screen.
    const CentringCase cases[] = {
        {"over the parent's client area", true, {100, 50, 500, 350}, 200, 120, WS_SYSMENU,
         (400 - 200) / 2 + 100 - 20, (300 - 120) / 3 + 50},
        {"without a system menu", true, {100, 50, 500, 350}, 200, 120, 0,
         (400 - 200) / 2 + 100 - (20 - 6), (300 - 120) / 3 + 50},
        {"wider than the parent", true, {300, 100, 500, 300}, 300, 100, WS_SYSMENU, 300 - 20,
         (200 - 100) / 3 + 100},
        {"wider than the parent, out on the right", true, {850, 100, 1000, 300}, 300, 100,
         WS_SYSMENU, 1024 - 300, (200 - 100) / 3 + 100},
        {"out at the bottom", true, {100, 600, 500, 760}, 200, 200, WS_SYSMENU,
         (400 - 200) / 2 + 100 - 20, 768 - 200},
        {"without a parent", false, {}, 300, 200, WS_SYSMENU, (1024 - 300) / 2 - 20,
         (768 - 200) / 3},
        {"larger than the screen", false, {}, 1100, 800, WS_SYSMENU, 0, 0},
    };
    for (const CentringCase& c : cases) {
        SCOPED_TRACE(c.name);
        makeDialog(c.hasParent ? makeParent(c.parentClientArea) : nullptr, c.width, c.height,
                   c.style);
        RecordingHandler handler;
        EXPECT_EQ(send(WM_INITDIALOG, 0, creationParameter(&handler)), 1);

        RECT expected{c.x, c.y, c.x + c.width, c.y + c.height};
        EXPECT_EQ(dialog->frame, expected);
        ASSERT_FALSE(windows.positionCalls.empty());
        EXPECT_EQ(windows.positionCalls.back().flags & (SWP_NOSIZE | SWP_NOZORDER),
                  SWP_NOSIZE | SWP_NOZORDER);
        // The handler is given its dialog only once it is in place.
        EXPECT_EQ(handler.inits, 1);
        EXPECT_EQ(handler.window, dialog);
        EXPECT_EQ(handler.frameAtInit, expected);
        send(WM_DESTROY, 0, 0);
    }
}

TEST_F(GenericProcTest, HandlerReceivesCommandsAndMessagesUntilTheDialogIsDestroyed)
{
    makeDialog(nullptr, 200, 100);
    RecordingHandler handler;
    ASSERT_EQ(send(WM_INITDIALOG, 0, creationParameter(&handler)), 1);

    const WPARAM wheel = 0xFF880000;  // a negative wheel delta in the high word
    EXPECT_EQ(send(WM_COMMAND, command(1005, 0), 0), 1);
    EXPECT_EQ(send(WM_MOUSEWHEEL, wheel, -3), 0);
    EXPECT_EQ(send(WM_COMMAND, command(IDOK, 0), 0), 1);
    EXPECT_EQ(handler.commands, (std::vector<int>{1005, IDOK}));
    EXPECT_EQ(handler.messages, (std::vector<Message>{{WM_MOUSEWHEEL, wheel, -3}}));
    EXPECT_TRUE(windows.defaultProcedureCalls.empty());
    ASSERT_EQ(windows.endedDialogs.size(), 1u);
    EXPECT_EQ(windows.endedDialogs[0].dialog, dialog);
    EXPECT_EQ(windows.endedDialogs[0].result, IDOK);

    EXPECT_EQ(send(WM_DESTROY, 0, 0), 0);
    EXPECT_EQ(send(WM_MOUSEMOVE, 7, 0x00640032), 0);
    EXPECT_EQ(send(WM_COMMAND, command(1006, 0), 0), 1);
    EXPECT_EQ(handler.commands.size(), 2u);
    EXPECT_EQ(handler.messages.size(), 1u);
    ASSERT_EQ(windows.defaultProcedureCalls.size(), 1u);
    const DefaultProcedureCall& passedOn = windows.defaultProcedureCalls[0];
    EXPECT_EQ(passedOn.window, dialog);
    EXPECT_EQ(passedOn.message, WM_MOUSEMOVE);
    EXPECT_EQ(passedOn.wParam, 7u);
    EXPECT_EQ(passedOn.lParam, 0x00640032);
}

TEST_F(GenericProcTest, WithoutAHandlerTheDialogIsStillCentredAndMessagesGoToTheDefault)
{
    makeDialog(nullptr, 300, 200);
    EXPECT_EQ(send(WM_INITDIALOG, 0, 0), 0);
    EXPECT_EQ(dialog->frame, (RECT{342, 189, 642, 389}));

    EXPECT_EQ(send(WM_MOUSEMOVE, 1, 2), 0);
    ASSERT_EQ(windows.defaultProcedureCalls.size(), 1u);
    EXPECT_EQ(windows.defaultProcedureCalls[0].message, WM_MOUSEMOVE);
}

struct CommandCase {
    const char* name;
    int controlId;
    int notification;
    bool closes;
};

TEST_F(GenericProcTest, OnlyAClickOnOkOrCancelClosesTheDialog)
{
    const CommandCase cases[] = {
        {"OK clicked", IDOK, 0, true},
        {"Cancel clicked", IDCANCEL, 0, true},
        {"OK double-clicked", IDOK, 5, false},
        {"Cancel with a non-zero code", IDCANCEL, 0x0300, false},
        {"another button clicked", 3, 0, false},
    };
    for (bool withHandler : {true, false}) {
        for (const CommandCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (withHandler ? ", with a handler" : ", without"));
            makeDialog(nullptr, 200, 100);
            windows.endedDialogs.clear();
            RecordingHandler handler;
            send(WM_INITDIALOG, 0, withHandler ? creationParameter(&handler) : 0);

            EXPECT_EQ(send(WM_COMMAND, command(c.controlId, c.notification), 0), 1);
            EXPECT_EQ(handler.commands,
                      withHandler ? std::vector<int>{c.controlId} : std::vector<int>{});
            if (c.closes) {
                ASSERT_EQ(windows.endedDialogs.size(), 1u);
                EXPECT_EQ(windows.endedDialogs[0].dialog, dialog);
                EXPECT_EQ(windows.endedDialogs[0].result, c.controlId);
            } else {
                EXPECT_TRUE(windows.endedDialogs.empty());
            }
            send(WM_DESTROY, 0, 0);
        }
    }
}

// A host without windows to offer: the window calls fail, and the
// procedure still runs its handler.
TEST(GenericProcWithoutWindows, HandlerStillRuns)
{
    DLGPROC proc = genericProc();
    ASSERT_NE(proc, nullptr) << dlerror();
    HostWindow unknown;
    RecordingHandler handler;

    EXPECT_EQ(proc(&unknown, WM_INITDIALOG, 0, creationParameter(&handler)), 1);
    EXPECT_EQ(proc(&unknown, WM_COMMAND, command(IDCANCEL, 0), 0), 1);
    EXPECT_EQ(proc(&unknown, WM_DESTROY, 0, 0), 0);
    EXPECT_EQ(handler.inits, 1);
    EXPECT_EQ(handler.window, &unknown);
    EXPECT_EQ(handler.commands, std::vector<int>{IDCANCEL});
}

}  // namespace
