// The windows of the host process as a module reaches them where there is no
// Win32: the host publishes a table of the Win32 window calls through one C
// function that it exports under hostWindowSystemSymbol, and the module's
// platform layer looks it up at run time. The calls take and answer what
// their Win32 namesakes do, and fail as they do: 0, FALSE or null.
#pragma once

#include <cstdint>

using BOOL = int;
using UINT = uint32_t;
using LONG = int32_t;
using INT_PTR = intptr_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

// Opaque to the module; the window system that made a window defines it.
struct HostWindow;
using HWND = HostWindow*;

struct POINT {
    LONG x;
    LONG y;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

// Argument values of the calls, as in Win32.
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXSIZE = 30;

inline constexpr int GWL_STYLE = -16;

inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;

extern "C" {

struct HostWindowCalls {
    HWND (*getParent)(HWND window);
    HWND (*getDesktopWindow)();
    BOOL (*getClientRect)(HWND window, RECT* rect);
    BOOL (*clientToScreen)(HWND window, POINT* point);
    BOOL (*getWindowRect)(HWND window, RECT* rect);
    int (*getSystemMetrics)(int index);
    LONG (*getWindowLong)(HWND window, int index);
    LONG (*setWindowLong)(HWND window, int index, LONG value);
    BOOL (*setWindowPos)(HWND window, HWND insertAfter, int x, int y, int width, int height,
                         UINT flags);
    BOOL (*endDialog)(HWND dialog, INT_PTR result);
    LRESULT (*defWindowProc)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

// Answers the table, or null while the host has no window system to offer.
typedef const HostWindowCalls* (*HostWindowSystemProc)();
}

inline constexpr char hostWindowSystemSymbol[] = "TessaryHostWindowSystem";
