#include "LoadedModule.h"

#include <dlfcn.h>

#include <stdexcept>

LoadedModule::LoadedModule(const std::string& path, const std::string& entryPoint) : path_(path)
{
    // Local binding keeps the module's symbols, its allocation operators
    // among them, out of the host's namespace.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr)
        throw std::runtime_error("cannot load module " + path + ": " + dlerror());
    entryPoint_ = reinterpret_cast<PluginMainProc>(dlsym(handle_, entryPoint.c_str()));
    if (entryPoint_ == nullptr) {
        dlclose(handle_);
        throw std::runtime_error("module " + path + " does not export the entry point \"" + entryPoint +
                                 "\" that its property list names");
    }
}

LoadedModule::~LoadedModule()
{
    dlclose(handle_);
}
