#include "LoadedModule.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "DebugOutputWin32.h"
#include "ModuleFileError.h"
#include "ModuleResourceDirectory.h"
#include "PluginProperties.h"
#include "Win32Error.h"

namespace {

// The entry point the module's property list names, as the editor takes it.
std::string entryPointName(HMODULE module)
{
    for (const ModuleResource& resource : resourcesOf(module))
        if (resource.type == propertyListType)
            return parsePluginProperties(resource.data).entryPoint;
    throw ModuleFileError("no property list among its resources");
}

}  // namespace

LoadedModule::LoadedModule(const std::string& path) : path_(path)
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
    std::string entryPoint;
    try {
        entryPoint = entryPointName(module);
    } catch (const ModuleFileError& error) {
        FreeLibrary(module);
        throw std::runtime_error("module " + path + " names no entry point: " + error.what());
    }
    // Through the generic function type, which any function pointer converts to and from.
    entryPoint_ = reinterpret_cast<PluginMainProc>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, entryPoint.c_str())));
    if (entryPoint_ == nullptr) {
        FreeLibrary(module);
        throw std::runtime_error("module " + path + " has no entry point " + entryPoint);
    }
    handle_ = module;
}

LoadedModule::~LoadedModule()
{
    FreeLibrary(static_cast<HMODULE>(handle_));
}
