// The module's window calls over the host's stand-in window system, which
// they find among this program's exports, and without it.
#include <gtest/gtest.h>

#include <array>
#include <ostream>

#include "Platform.h"
#include "RectMatchers.h"
#include "StandInWindows.h"

namespace {

constexpr LONG screenWidth = 800;
constexpr LONG screenHeight = 600;
// Combined below with the flags that suppress moving and sizing, to show that it changes no
// geometry and still reaches the window system.
constexpr UINT SWP_FRAMECHANGED = 0x0020;

// Failure is 0 or null for each of these calls. The helper serves both situations: no window
// system published, and one published that does not know the window.
void expectEveryWindowCallFails(HWND window)
{
    RECT rect{};
    POINT point{};
    EXPECT_EQ(GetParent(window), nullptr);
    EXPECT_EQ(GetClientRect(window, &rect), 0);
    EXPECT_EQ(ClientToScreen(window, &point), 0);
    EXPECT_EQ(GetWindowRect(window, &rect), 0);
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE), 0);
    EXPECT_EQ(SetWindowLongA(window, GWL_STYLE, WS_SYSMENU), 0);
    EXPECT_EQ(SetWindowPos(window, nullptr, 1, 2, 3, 4, 0), 0);
    EXPECT_EQ(EndDialog(window, IDOK), 0);
}

void expectNoWindowSystem()
{
    // A real object with a valid address, so the calls do not fail merely because the handle is
    // null.
    HostWindow unknown;
    expectEveryWindowCallFails(&unknown);
    EXPECT_EQ(GetDesktopWindow(), nullptr);
    // These calls need no known window, so they are checked here and not in the shared helper,
    // which also runs while a system is published.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_EQ(DefWindowProcA(&unknown, WM_COMMAND, 1, 2), 0);
}

TEST(PlatformWindow, CallsFailWithoutAPublishedWindowSystem)
{
    {
        // Holds because the tests here keep their StandInWindows in a local scope, so none
        // outlives its test.
        SCOPED_TRACE("before one is published");
        expectNoWindowSystem();
    }
    { StandInWindows withdrawn(screenWidth, screenHeight); }
    SCOPED_TRACE("after it is withdrawn");
    expectNoWindowSystem();
}

TEST(PlatformWindow, CallsOnAWindowTheSystemDidNotMakeFail)
{
    StandInWindows windows(screenWidth, screenHeight);
    HostWindow unknown;
    expectEveryWindowCallFails(&unknown);
    // A refused call leaves no trace in the lists where the window system records positions and
    // ended dialogs.
    EXPECT_TRUE(windows.positionCalls.empty());
    EXPECT_TRUE(windows.endedDialogs.empty());
}

TEST(PlatformWindow, GeometryAndMetricsComeFromTheWindowSystem)
{
    StandInWindows windows(screenWidth, screenHeight);
    windows.captionButtonWidth = 21;
    HWND parent = windows.createWindow(nullptr, {0, 0, 400, 300}, {4, 30, 396, 296}, 0);
    // Frame and client area are both given in screen coordinates, the child's included; they are
    // not relative to the parent.
    HWND child = windows.createWindow(parent, {50, 60, 250, 160}, {53, 85, 247, 157}, 0);

    EXPECT_EQ(GetParent(child), parent);
    EXPECT_EQ(GetParent(parent), nullptr);
    RECT rect{};
    ASSERT_NE(GetWindowRect(child, &rect), 0);
    EXPECT_EQ(rect, (RECT{50, 60, 250, 160}));
    ASSERT_NE(GetClientRect(child, &rect), 0);
    // The client rectangle is moved to the origin, leaving its size: 194 by 72.
    EXPECT_EQ(rect, (RECT{0, 0, 247 - 53, 157 - 85}));
    POINT point{10, 20};
    ASSERT_NE(ClientToScreen(child, &point), 0);
    // The point is offset by the client area's corner, not the frame's: (10, 20) becomes (63,
    // 105).
    EXPECT_EQ(point.x, 53 + 10);
    EXPECT_EQ(point.y, 85 + 20);

    ASSERT_NE(GetClientRect(GetDesktopWindow(), &rect), 0);
    EXPECT_EQ(rect, (RECT{0, 0, screenWidth, screenHeight}));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), screenWidth);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), screenHeight);
    EXPECT_EQ(GetSystemMetrics(SM_CXSIZE), 21);
    EXPECT_EQ(GetSystemMetrics(31), 0);
}

TEST(PlatformWindow, StyleIsReadAndWrittenThroughItsIndexOnly)
{
    constexpr int GWL_EXSTYLE = -20;
    StandInWindows windows(screenWidth, screenHeight);
    HWND window = windows.createWindow(nullptr, {}, {}, WS_SYSMENU);

    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE), WS_SYSMENU);
    // The answer is the style before the change, so the new value has to be read back separately.
    EXPECT_EQ(SetWindowLongA(window, GWL_STYLE, WS_SYSMENU | 0x2400), WS_SYSMENU);
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE), WS_SYSMENU | 0x2400);
    EXPECT_EQ(SetWindowLongA(window, GWL_EXSTYLE, 1), 0);
    EXPECT_EQ(GetWindowLongA(window, GWL_EXSTYLE), 0);
    // Looks at the window itself, to show that the write through the other index did not land in
    // the style.
    EXPECT_EQ(window->style, WS_SYSMENU | 0x2400);
}

struct PositionCase {
    const char* name;
    UINT flags;
    RECT frame;
    // In screen coordinates. It follows the frame and keeps its insets: a frame of 200, 300, 260,
    // 340 gives 203, 325, 257, 337.
    RECT clientArea;
};

TEST(PlatformWindow, SetWindowPosMovesAndSizesAsItsFlagsSay)
{
    // From a frame at (10, 20) of 100 x 50 with its client area inset by
    // 3, 25, 3, 3, to (200, 300) and 60 x 40.
    const PositionCase cases[] = {
        {"move and size", 0, {200, 300, 260, 340}, {203, 325, 257, 337}},
        {"move only", SWP_NOSIZE | SWP_NOZORDER, {200, 300, 300, 350}, {203, 325, 297, 347}},
        {"size only", SWP_NOMOVE, {10, 20, 70, 60}, {13, 45, 67, 57}},
        {"frame redrawn only", SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED,
         {10, 20, 110, 70}, {13, 45, 107, 67}},
    };
    // Each case builds its own window system, so the starting frame is the same and the list of
    // calls holds one entry.
    for (const PositionCase& c : cases) {
        SCOPED_TRACE(c.name);
        StandInWindows windows(screenWidth, screenHeight);
        HWND window = windows.createWindow(nullptr, {10, 20, 110, 70}, {13, 45, 107, 67}, 0);
        // Not a window's address, and never dereferenced here. It is compared with the recorded
        // call to show that the value passes through unchanged.
        HWND insertAfter = reinterpret_cast<HWND>(static_cast<intptr_t>(-2));

        EXPECT_NE(SetWindowPos(window, insertAfter, 200, 300, 60, 40, c.flags), 0);
        EXPECT_EQ(window->frame, c.frame);
        EXPECT_EQ(window->clientArea, c.clientArea);
        // Fatal, because the next line indexes the list.
        ASSERT_EQ(windows.positionCalls.size(), 1u);
        const WindowPositionCall& call = windows.positionCalls[0];
        EXPECT_EQ(call.window, window);
        EXPECT_EQ(call.insertAfter, insertAfter);
        // The arguments are recorded as passed, even where a flag tells the window system to
        // ignore them. The outer parentheses keep the commas from splitting the macro's arguments.
        EXPECT_EQ((std::array{call.x, call.y, call.width, call.height}),
                  (std::array{200, 300, 60, 40}));
        EXPECT_EQ(call.flags, c.flags);
    }
}

}  // namespace
