// The modules in a directory, found by their property lists: every *.kvf
// file whose resources hold a sound property list is registered; any other
// is skipped with the reason. No module is loaded.
#pragma once

#include <string>
#include <vector>

#include "PluginProperties.h"

struct RegisteredModule {
    std::string path;
    PluginProperties properties;
};

struct SkippedModule {
    std::string path;
    std::string reason;
};

class ModuleRegistry {
public:
    // Modules in file-name order. Throws std::runtime_error when the
    // directory cannot be read.
    explicit ModuleRegistry(const std::string& directory);

    const std::vector<RegisteredModule>& modules() const { return modules_; }
    const std::vector<SkippedModule>& skipped() const { return skipped_; }

    // The first file-format module that declares the file's extension (the
    // part after the name's last dot), or null.
    const RegisteredModule* moduleForFile(const std::string& path) const;

private:
    std::vector<RegisteredModule> modules_;
    std::vector<SkippedModule> skipped_;
};

// The part of a file name after its last dot, without the dot; empty when
// the name has none.
std::string fileExtension(const std::string& path);
