/*
 * Lays the archive out as a header, a table of entries and then the data, in the order the
 * resources were added. The offsets are worked out before any data is written, so the rounding in
 * the first loop and the padding in the second must follow the same rule.
 */
#include "ResourceArchive.h"

#include <stdexcept>
#include <string>

#include "ByteWriter.h"
#include "ModuleResourceArchive.h"

void ResourceArchive::add(uint32_t type, int32_t id, std::vector<uint8_t> data)
{
    for (const Resource& resource : resources_)
        if (resource.type == type && resource.id == id)
            throw std::invalid_argument("resource " + std::to_string(id) + " added twice");
    resources_.push_back({type, id, std::move(data)});
}

std::vector<uint8_t> ResourceArchive::bytes() const
{
    // Data starts behind the header and one entry per resource, so both struct sizes must match
    // the bytes written below, four 32-bit numbers to an entry. The sum is kept in 64 bits so that
    // the limit check sees an overflow.
    uint64_t offset = sizeof(ResourceArchiveHeader) + resources_.size() * sizeof(ResourceArchiveEntry);
    ByteWriter archive;
    archive.text({resourceArchiveMagic, sizeof resourceArchiveMagic});
    archive.u32(resourceArchiveVersion);
    archive.u32(static_cast<uint32_t>(resources_.size()));
    for (const Resource& resource : resources_) {
        // Rounds up to the alignment: with 4, offset 30 becomes 32 and 32 stays.
        offset = (offset + resourceAlignment - 1) / resourceAlignment * resourceAlignment;
        if (offset + resource.data.size() > UINT32_MAX)
            throw std::length_error("resource archive larger than 4 GiB");
        archive.u32(resource.type);
        archive.u32(static_cast<uint32_t>(resource.id));
        archive.u32(static_cast<uint32_t>(offset));
        archive.u32(static_cast<uint32_t>(resource.data.size()));
        offset += resource.data.size();
    }
    for (const Resource& resource : resources_) {
        archive.padTo(resourceAlignment);
        archive.append(resource.data);
    }
    return archive.bytes();
}
