// The Win32 system calls of the module where there is no Win32, in the
// shape of the real ones: this Linux implementation stands in for them.
// Include Platform.h, which chooses between these and the real calls.
#pragma once

#include <cstdint>

using BOOL = int;
using UINT = unsigned int;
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

// The module's load notification, defined by the module and called when the
// module is loaded and unloaded: here by the module's own constructor and
// destructor (plugin/LoadNotificationStandIn.cpp).
int DllMain(HINSTANCE instance, DWORD reason, void* reserved);

// Writes a message to the debugger's output channel: here the file named by
// TESSARY_DEBUG_OUTPUT, appended to; without it the message goes nowhere,
// as on a machine without a debugger.
void OutputDebugStringA(const char* message);

// The path of the running executable (module null); other modules are not asked for.
// Answers the number of characters copied, 0 on failure.
DWORD GetModuleFileNameA(HMODULE module, char* fileName, DWORD size);

// The size of a file's version data. Only the running executable (the path
// GetModuleFileNameA gives) has any: the record its host publishes
// (HostVersionResource.h). Every other path, and an executable whose host
// publishes no record, answers 0. The handle is set to 0, as on Windows.
DWORD GetFileVersionInfoSizeA(const char* fileName, DWORD* handle);

// Copies a file's version data into data; the handle is ignored. Unlike
// Win32, which truncates, a buffer smaller than the data is refused: the
// data's own lengths would point past a truncated copy.
BOOL GetFileVersionInfoA(const char* fileName, DWORD handle, DWORD length, void* data);

// Finds the value at a path of block keys in version data, for example
// "\VarFileInfo\Translation" or "\StringFileInfo\040904b0\FileVersion"
// ("\" names the root's own value), comparing keys without regard to case.
// Answers FALSE when the path is absent or a block on the way is malformed;
// reads nothing outside the extent the root block claims.
BOOL VerQueryValueA(const void* block, const char* subBlock, void** buffer, UINT* length);
