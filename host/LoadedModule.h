// A plug-in module loaded into the host process, the way the host loads
// one: by file, with its entry point looked up by the name its property
// list gives.
#pragma once

#include <string>

#include "HostProtocol.h"

class LoadedModule {
public:
    // Throws std::runtime_error with the loader's message when the file
    // cannot be loaded, or when it does not export entryPoint.
    LoadedModule(const std::string& path, const std::string& entryPoint);
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    PluginMainProc entryPoint() const { return entryPoint_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    void* handle_ = nullptr;
    PluginMainProc entryPoint_ = nullptr;
};
