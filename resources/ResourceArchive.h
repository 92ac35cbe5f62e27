// Collects the module's resources and lays them out as the archive that
// the module file carries (ModuleResourceArchive.h).
#pragma once

#include <cstdint>
#include <vector>

class ResourceArchive {
public:
    // Throws std::invalid_argument when the type and id are taken already.
    void add(uint32_t type, int32_t id, std::vector<uint8_t> data);
    // Throws std::length_error when the archive outgrows 32-bit offsets.
    std::vector<uint8_t> bytes() const;

private:
    struct Resource {
        uint32_t type;
        int32_t id;
        std::vector<uint8_t> data;
    };
    std::vector<Resource> resources_;
};
