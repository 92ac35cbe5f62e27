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

    // The first file-format module that declares the file's format
    // extension (formatExtension), or null.
    const RegisteredModule* moduleForFile(const std::string& path) const;

private:
    std::vector<RegisteredModule> modules_;
    std::vector<SkippedModule> skipped_;
};

// The extension that names a file's format, without the dot: the part of
// its name after the last dot, or, when that part is a compression suffix
// (gz, fz or Z, letter case ignored), the part before it, so that
// m31.fits.gz is a FITS file. Empty when the name has none.
std::string formatExtension(const std::string& path);

// Why no module reads the file, for a person who may name one.
std::string noModuleReason(const std::string& path);

// The file's name without its folder, without a compression suffix, and
// without the format extension when the module reads that extension:
// m31.fits.gz is m31 to the FITS module.
std::string nameWithoutFormat(const std::string& path, const PluginProperties& properties);
