// Small ELF files of either class, written in code: a null section, the
// section-name table and optionally a resource section, with fields that a
// test can set to wrong values. And resource archives, written here by hand
// rather than by the module's own writer, so that the reader is checked
// against the layout itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace elf_fixture {

using Bytes = std::vector<uint8_t>;

struct ElfFile {
    bool sixtyFourBit = false;
    std::optional<Bytes> resourceSection;  // none: the file has no resource section
    std::string resourceSectionName = ".kvf.resources";

    // Overrides of the values the writer would put in, for damaged files.
    std::optional<uint64_t> sectionTableOffset;
    std::optional<uint16_t> sectionHeaderSize;
    std::optional<uint16_t> nameTableIndex;
    std::optional<uint64_t> nameTableSize;
    std::optional<uint32_t> resourceNameOffset;
    std::optional<uint32_t> resourceType;
    std::optional<uint64_t> resourceOffset;
    std::optional<uint64_t> resourceSize;
};

Bytes writeElf(const ElfFile& file);

struct ArchiveResource {
    uint32_t type;
    int32_t id;
    Bytes data;
};

// Directory first, data after it in the given order, 4-byte aligned.
Bytes writeArchive(const std::vector<ArchiveResource>& resources);

// An archive whose first resource is first, then count string resources
// that all lie over the same bytes: the rest of a section of sectionSize
// bytes after the directory.
Bytes writeOverlappingArchive(const ArchiveResource& first, uint32_t count, size_t sectionSize);

// A built module with a resource section added: the archive, a new
// section-name table and a new section table go after everything the file
// holds. The loader reads none of them, so the module still loads.
Bytes addResourceSection(const Bytes& module, const Bytes& archive);

void writeFile(const std::string& path, const Bytes& bytes);
Bytes readFile(const std::string& path);

}  // namespace elf_fixture
