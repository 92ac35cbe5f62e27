// What a module's property list (its PIPL resource) declares: the host
// lists and chooses modules by these before it loads any of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ModuleResourceArchive.h"
#include "ModuleResources.h"
#include "ResourceBytes.h"

struct PluginProperties {
    uint32_t kind = 0;  // four-character code; fileFormatKind for a file-format module
    std::string name;
    uint32_t version = 0;    // interface version: major in the high half, minor in the low
    std::string entryPoint;  // the exported function the host calls
    std::vector<std::string> extensions;  // that the module reads, without padding
    std::string fileType;  // the type of the files it reads ("FITS"), without padding; empty when undeclared

    // Whether the module reads files with this extension (no dot), letter case ignored.
    bool readsExtension(const std::string& extension) const;
};

inline constexpr uint32_t fileFormatKind = fourCharCode("4KVF");

// Walks the list by its length fields and padding; throws ModuleFileError
// when it is damaged (a length past the end, bytes after the last property),
// implausibly large, or lacks the kind, name or entry point.
PluginProperties parsePluginProperties(const ResourceBytes& list);
// The module's property list, read: the first among its resources. Throws
// ModuleFileError when it has none or the list is damaged.
PluginProperties pluginPropertiesOf(const ModuleResources& resources);

// "4KVF (file format)", or the bare code for other kinds.
std::string describeKind(uint32_t kind);
// The code's four characters; those not printable as '?'.
std::string fourCharText(uint32_t code);
