// The resources of a module file, read from the file without running the
// module. On ELF (ModuleResources.cpp) the section table (32 or 64-bit,
// little-endian) leads to the resource section, whose archive lists the
// resources (ModuleResourceArchive.h); every offset and length in the file
// is checked before it is used, and the resources are views into the one
// copy of the archive that was read. On Windows (ModuleResourcesWin32.cpp)
// the system reads the file's resource directory (ModuleResourceDirectory.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ResourceBytes.h"

struct ModuleResource {
    uint32_t type;  // four-character code
    int32_t id;
    ResourceBytes data;
};

class ModuleResources {
public:
    // A module that carries no resources.
    ModuleResources() = default;
    // Resources that did not come from a file, as if read from a resource
    // section that lists them.
    explicit ModuleResources(std::vector<ModuleResource> resources)
        : resources_(std::move(resources)), hasSection_(true)
    {
    }
    // Throws ModuleFileError when the file cannot be read, is not a module
    // file of the platform, or its sections or archive are damaged. A module
    // without a resource section has no resources.
    explicit ModuleResources(const std::string& path);
    // The same, from the bytes of a whole ELF module file in memory.
    static ModuleResources fromFileImage(const uint8_t* bytes, size_t size);

    // Null when the module carries no such resource.
    const ModuleResource* find(uint32_t type, int32_t id) const
    {
        for (const ModuleResource& resource : resources_)
            if (resource.type == type && resource.id == id)
                return &resource;
        return nullptr;
    }
    // The first resource of the type in the archive, or null.
    const ModuleResource* first(uint32_t type) const
    {
        for (const ModuleResource& resource : resources_)
            if (resource.type == type)
                return &resource;
        return nullptr;
    }
    const std::vector<ModuleResource>& all() const { return resources_; }
    bool hasSection() const { return hasSection_; }

private:
    void adoptSection(std::optional<std::vector<uint8_t>> section);

    std::vector<ModuleResource> resources_;
    bool hasSection_ = false;
};
