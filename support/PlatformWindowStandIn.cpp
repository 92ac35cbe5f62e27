#include "PlatformWindowStandIn.h"

#include <dlfcn.h>

namespace {

// Looked up on every call rather than once at load: the host may publish
// its window system after it has loaded the module, and withdraw it again.
const HostWindowCalls* hostWindows()
{
    auto publish =
        reinterpret_cast<HostWindowSystemProc>(dlsym(RTLD_DEFAULT, hostWindowSystemSymbol));
    return publish != nullptr ? publish() : nullptr;
}

// The published version of a call, or the call's zero result (0, FALSE,
// null), which is how Win32 window calls report failure.
template <typename Result, typename... Params, typename... Args>
Result forward(Result (*HostWindowCalls::*call)(Params...), Args... args)
{
    const HostWindowCalls* calls = hostWindows();
    return calls != nullptr ? (calls->*call)(args...) : Result{};
}

}  // namespace

HWND GetParent(HWND window)
{
    return forward(&HostWindowCalls::getParent, window);
}

HWND GetDesktopWindow()
{
    return forward(&HostWindowCalls::getDesktopWindow);
}

BOOL GetClientRect(HWND window, RECT* rect)
{
    return forward(&HostWindowCalls::getClientRect, window, rect);
}

BOOL ClientToScreen(HWND window, POINT* point)
{
    return forward(&HostWindowCalls::clientToScreen, window, point);
}

BOOL GetWindowRect(HWND window, RECT* rect)
{
    return forward(&HostWindowCalls::getWindowRect, window, rect);
}

int GetSystemMetrics(int index)
{
    return forward(&HostWindowCalls::getSystemMetrics, index);
}

LONG GetWindowLongA(HWND window, int index)
{
    return forward(&HostWindowCalls::getWindowLong, window, index);
}

LONG SetWindowLongA(HWND window, int index, LONG value)
{
    return forward(&HostWindowCalls::setWindowLong, window, index, value);
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    return forward(&HostWindowCalls::setWindowPos, window, insertAfter, x, y, width, height, flags);
}

BOOL EndDialog(HWND dialog, INT_PTR result)
{
    return forward(&HostWindowCalls::endDialog, dialog, result);
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return forward(&HostWindowCalls::defWindowProc, window, message, wParam, lParam);
}
