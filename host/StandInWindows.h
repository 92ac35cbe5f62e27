// A small in-memory window system that the host publishes to the modules it
// loads, in place of the Win32 windows their dialogs would live in. It has
// no drawing and no message loop: it keeps the windows' geometry and style
// and records what modules ask of it.
#pragma once

#include <deque>
#include <vector>

#include "HostWindows.h"

// A window's HWND is its address. All rectangles are in screen coordinates,
// and so are the positions SetWindowPos gives, as for the top-level windows
// dialogs are.
struct HostWindow {
    HWND parent = nullptr;
    RECT frame{};
    RECT clientArea{};
    LONG style = 0;
};

struct EndedDialog {
    HWND dialog;
    INT_PTR result;
};

struct WindowPositionCall {
    HWND window;
    HWND insertAfter;
    int x;
    int y;
    int width;
    int height;
    UINT flags;
};

struct DefaultProcedureCall {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Published from construction to destruction; one at a time. Programs that
// offer it must export their symbols (ENABLE_EXPORTS), so that modules can
// find it.
class StandInWindows {
public:
    // The desktop window covers the screen and is its own client area.
    StandInWindows(LONG screenWidth, LONG screenHeight);
    ~StandInWindows();
    StandInWindows(const StandInWindows&) = delete;
    StandInWindows& operator=(const StandInWindows&) = delete;

    HWND desktop() { return &windows_.front(); }
    HWND createWindow(HWND parent, const RECT& frame, const RECT& clientArea, LONG style);
    // Null for a handle this window system did not make.
    HostWindow* find(HWND window);

    LONG screenWidth;
    LONG screenHeight;
    // The system metric SM_CXSIZE.
    int captionButtonWidth = 18;

    std::vector<EndedDialog> endedDialogs;
    std::vector<WindowPositionCall> positionCalls;
    std::vector<DefaultProcedureCall> defaultProcedureCalls;

private:
    // A deque keeps every window at its address, its handle, as more are made.
    std::deque<HostWindow> windows_;
};
