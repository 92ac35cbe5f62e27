/*
 * Imitates a handful of Win32 window calls over windows held in memory. Constructing a
 * StandInWindows sets published; a module then obtains the function table from
 * TessaryHostWindowSystem(), and the functions reach the windows through that pointer. Handles are
 * looked up with find(), and an unknown one gets a zero or null answer. Position changes, ended
 * dialogs and default-procedure calls are also recorded for the host to read. The destructor
 * clears published, so the table must not be used after it.
 */
#include "StandInWindows.h"

#include <stdexcept>
#include <type_traits>

namespace {

StandInWindows* published = nullptr;

HWND getParent(HWND window)
{
    HostWindow* found = published->find(window);
    return found != nullptr ? found->parent : nullptr;
}

HWND getDesktopWindow()
{
    return published->desktop();
}

BOOL getClientRect(HWND window, RECT* rect)
{
    HostWindow* found = published->find(window);
    if (found == nullptr || rect == nullptr)
        return 0;
    // Client coordinates start at zero, so only the size is answered: an area from (110, 130) to
    // (310, 230) gives {0, 0, 200, 100}.
    const RECT& area = found->clientArea;
    *rect = {0, 0, area.right - area.left, area.bottom - area.top};
    return 1;
}

BOOL clientToScreen(HWND window, POINT* point)
{
    HostWindow* found = published->find(window);
    if (found == nullptr || point == nullptr)
        return 0;
    // Adds the client area's origin: point (5, 5) in an area starting at (110, 130) becomes (115,
    // 135).
    point->x += found->clientArea.left;
    point->y += found->clientArea.top;
    return 1;
}

BOOL getWindowRect(HWND window, RECT* rect)
{
    HostWindow* found = published->find(window);
    if (found == nullptr || rect == nullptr)
        return 0;
    *rect = found->frame;
    return 1;
}

int getSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN: return published->screenWidth;
    case SM_CYSCREEN: return published->screenHeight;
    case SM_CXSIZE: return published->captionButtonWidth;
    default: return 0;
    }
}

// Only the style is kept; Win32 answers 0 for an index it does not know.
LONG getWindowLong(HWND window, int index)
{
    HostWindow* found = published->find(window);
    return found != nullptr && index == GWL_STYLE ? found->style : 0;
}

LONG setWindowLong(HWND window, int index, LONG value)
{
    HostWindow* found = published->find(window);
    if (found == nullptr || index != GWL_STYLE)
        return 0;
    LONG previous = found->style;
    found->style = value;
    return previous;
}

// The client area keeps its place inside the frame.
BOOL setWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    HostWindow* found = published->find(window);
    if (found == nullptr)
        return 0;
    // Recorded before the flags are examined, so a call that neither moves nor resizes still shows
    // up; one with an unknown handle does not.
    published->positionCalls.push_back({window, insertAfter, x, y, width, height, flags});
    RECT& frame = found->frame;
    RECT& client = found->clientArea;
    if ((flags & SWP_NOMOVE) == 0) {
        // The distances are taken before the frame changes and applied to both rectangles: a frame
        // from 100 to 300 moved to x 140 gives dx 40 and ends at 340.
        LONG dx = x - frame.left;
        LONG dy = y - frame.top;
        frame = {frame.left + dx, frame.top + dy, frame.right + dx, frame.bottom + dy};
        client = {client.left + dx, client.top + dy, client.right + dx, client.bottom + dy};
    }
    if ((flags & SWP_NOSIZE) == 0) {
        // Measured from the left edge after any move: left 140, width 300 and right 340 give dw
        // 100. The client area grows by the same amount, so the borders keep their thickness.
        LONG dw = frame.left + width - frame.right;
        LONG dh = frame.top + height - frame.bottom;
        frame.right += dw;
        frame.bottom += dh;
        client.right += dw;
        client.bottom += dh;
    }
    return 1;
}

BOOL endDialog(HWND dialog, INT_PTR result)
{
    if (published->find(dialog) == nullptr)
        return 0;
    // Only the request is recorded; the window stays in the list and can still be found.
    published->endedDialogs.push_back({dialog, result});
    return 1;
}

LRESULT defWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    published->defaultProcedureCalls.push_back({window, message, wParam, lParam});
    return 0;
}

// Its functions are called only through a table obtained while published is set.
const HostWindowCalls calls = {
    getParent,     getDesktopWindow, getClientRect, clientToScreen, getWindowRect, getSystemMetrics,
    getWindowLong, setWindowLong,    setWindowPos,  endDialog,      defWindowProc,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const HostWindowCalls* TessaryHostWindowSystem()
{
    return published != nullptr ? &calls : nullptr;
}

// Breaks the build when the signature departs from HostWindowSystemProc, which a lookup by name
// could not notice.
static_assert(std::is_same_v<decltype(&TessaryHostWindowSystem), HostWindowSystemProc>);

StandInWindows::StandInWindows(LONG screenWidth, LONG screenHeight)
    : screenWidth(screenWidth), screenHeight(screenHeight)
{
    // A constructor that throws runs no destructor, so the system already published stays
    // published.
    if (published != nullptr)
        throw std::logic_error("a stand-in window system is already published");
    RECT screen{0, 0, screenWidth, screenHeight};
    // The desktop must be the first window made, because desktop() answers the front of the deque.
    windows_.push_back({nullptr, screen, screen, 0});
    published = this;
}

StandInWindows::~StandInWindows()
{
    published = nullptr;
}

HWND StandInWindows::createWindow(HWND parent, const RECT& frame, const RECT& clientArea,
                                  LONG style)
{
    windows_.push_back({parent, frame, clientArea, style});
    return &windows_.back();
}

HostWindow* StandInWindows::find(HWND window)
{
    // Compares addresses without following the handle, so a stale or made-up one is simply not
    // found.
    for (HostWindow& candidate : windows_)
        if (&candidate == window)
            return &candidate;
    return nullptr;
}
