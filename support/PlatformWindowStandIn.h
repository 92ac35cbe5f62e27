// The Win32 window calls of the module where there is no Win32, in the
// shape of the real ones. This Linux implementation forwards them to the
// window system the host process publishes (HostWindows.h); while none is
// published they fail as Win32 calls fail, with 0, FALSE or null. Include
// Platform.h, which chooses between these and the real calls.
#pragma once

#include "HostWindows.h"

// Win32 callbacks use the stdcall convention, which exists only on i386;
// the dialog procedure's exported name carries its argument bytes for it.
#if defined(__i386__)
#define CALLBACK __attribute__((stdcall))
#else
#define CALLBACK
#endif

using DLGPROC = INT_PTR(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

inline constexpr LONG WS_SYSMENU = 0x00080000;

HWND GetParent(HWND window);
HWND GetDesktopWindow();
BOOL GetClientRect(HWND window, RECT* rect);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL GetWindowRect(HWND window, RECT* rect);
int GetSystemMetrics(int index);
LONG GetWindowLongA(HWND window, int index);
LONG SetWindowLongA(HWND window, int index, LONG value);
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL EndDialog(HWND dialog, INT_PTR result);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
