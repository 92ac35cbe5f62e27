#include "LoadedModule.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>

#include "DebugOutputWin32.h"
#include "Win32Error.h"

LoadedModule::LoadedModule(const std::string& path, const std::string& entryPoint) : path_(path)
{
    // The module's memory diagnostics arrive as a debugger's would, its
    // last ones while it unloads.
    catchDebugOutput();
    std::string windowsPath = path;
    std::replace(windowsPath.begin(), windowsPath.end(), '/', '\\');
    // A file that is not a module is answered with an error, not a message box.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryA(windowsPath.c_str());
    if (module == nullptr)
        throw std::runtime_error("cannot load module " + path + ": " + lastErrorText());
    // Through the generic function type, which any function pointer converts to and from.
    entryPoint_ = reinterpret_cast<PluginMainProc>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, entryPoint.c_str())));
    if (entryPoint_ == nullptr) {
        FreeLibrary(module);
        throw std::runtime_error("module " + path + " does not export the entry point \"" + entryPoint +
                                 "\" that its property list names");
    }
    handle_ = module;
}

LoadedModule::~LoadedModule()
{
    FreeLibrary(static_cast<HMODULE>(handle_));
}
