// The resources of a module file, read from the file without loading the
// module: the ELF section table (32 or 64-bit, little-endian) leads to the
// resource section, whose archive lists the resources
// (ModuleResourceArchive.h). Every offset and length in the file is
// checked before it is used.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ModuleResource {
    uint32_t type;  // four-character code
    int32_t id;
    std::vector<uint8_t> data;
};

class ModuleResources {
public:
    // A module that carries no resources.
    ModuleResources() = default;
    // Resources that did not come from a file, as if read from a resource
    // section that lists them.
    explicit ModuleResources(std::vector<ModuleResource> resources);
    // Throws ModuleFileError when the file cannot be read, is not an ELF
    // file, or its sections or archive are damaged. A module without a
    // resource section has no resources.
    explicit ModuleResources(const std::string& path);

    // Null when the module carries no such resource.
    const ModuleResource* find(uint32_t type, int32_t id) const;
    // The first resource of the type in the archive, or null.
    const ModuleResource* first(uint32_t type) const;
    const std::vector<ModuleResource>& all() const { return resources_; }
    bool hasSection() const { return hasSection_; }

private:
    std::vector<ModuleResource> resources_;
    bool hasSection_ = false;
};
