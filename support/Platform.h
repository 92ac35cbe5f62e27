// The module's window onto the operating system: the Win32 calls it makes,
// by their Win32 names. The Windows build makes the real calls; the ELF
// builds make the stand-ins of PlatformStandIn.h and PlatformWindowStandIn.h.
#pragma once

#include <cstdio>

#if defined(_WIN32)

#include <windows.h>

// The module's load notification, which the system calls.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

#else

#include "PlatformStandIn.h"
#include "PlatformWindowStandIn.h"

#endif

// Opens a file named by a Windows path on drive C:. Where there is no
// Windows, the directory named by TESSARY_SYSTEM_DRIVE stands for the drive,
// and without that variable nothing is opened. Null when the file cannot be
// opened.
std::FILE* openSystemDriveFile(const char* windowsPath, const char* mode);

// Readies the module's own C++ runtime for the process it was loaded into;
// DllMain calls it first as the module is loaded.
void prepareModuleRuntime(HINSTANCE instance);
// Gives back what the module's own C++ runtime keeps for the process, which
// would otherwise stay behind in the host after every unload. DllMain calls
// it last as the module is unloaded.
void releaseModuleRuntime();
