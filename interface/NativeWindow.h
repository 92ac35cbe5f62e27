// The handle of a native window, as the dialog manager hands one out for an
// item: the system's own on Windows; elsewhere one of the window system the
// host publishes (HostWindows.h).
#pragma once

#if defined(_WIN32)
// As <windows.h> declares it.
struct HWND__;
typedef HWND__* HWND;
#else
#include "HostWindows.h"
#endif
