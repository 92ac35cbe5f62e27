// The module's window onto the operating system, in the shape of the Win32
// calls it makes. This Linux implementation stands in for them; a Windows
// build maps the same names to the real calls.
#pragma once

#include <cstdint>
#include <cstdio>

using DWORD = uint32_t;
using HMODULE = void*;
using HINSTANCE = void*;

enum : DWORD {
    DLL_PROCESS_DETACH = 0,
    DLL_PROCESS_ATTACH = 1,
    DLL_THREAD_ATTACH = 2,
    DLL_THREAD_DETACH = 3,
    DLL_PROCESS_VERIFIER = 4,
};

// The module's load notification, defined by the module and called by the
// platform when the module is loaded and unloaded.
int DllMain(HINSTANCE instance, DWORD reason, void* reserved);

// Writes a message to the debugger's output channel: here the file named by
// TESSARY_DEBUG_OUTPUT, appended to; without it the message goes nowhere,
// as on a machine without a debugger.
void OutputDebugStringA(const char* message);

// The path of the running executable (module null); other modules are not asked for.
// Answers the number of characters copied, 0 on failure.
DWORD GetModuleFileNameA(HMODULE module, char* fileName, DWORD size);

// Opens a file named by a Windows path on drive C:, which stands for the
// directory named by TESSARY_SYSTEM_DRIVE. Null when that is unset or the
// file cannot be opened.
std::FILE* openSystemDriveFile(const char* windowsPath, const char* mode);
