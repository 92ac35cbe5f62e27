#include "ModuleResources.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "ByteReader.h"
#include "ModuleFileError.h"
#include "ModuleResourceArchive.h"

namespace {

// ELF headers are copied into the system's structures as they lie in the
// file, which suits only a little-endian host reading little-endian files.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the host reads ELF headers in place");

// Larger than any resource section a module needs; a section table that
// claims more is refused before anything is allocated for it.
constexpr uint64_t largestSection = 64u << 20;
// Resources are numbered with 16 bits, and a module carries a few dozen;
// each entry costs the host a record however small its resource.
constexpr uint32_t largestResourceCount = 65535;

// Bounded reads from the module file, from the file itself or from its
// bytes in memory.
class ModuleFile {
public:
    explicit ModuleFile(const std::string& path) : in_(path, std::ios::binary)
    {
        if (!in_)
            throw ModuleFileError("cannot open the file");
        in_.seekg(0, std::ios::end);
        std::streamoff end = in_.tellg();
        if (end < 0)
            throw ModuleFileError("cannot read the file");
        size_ = static_cast<uint64_t>(end);
    }

    ModuleFile(const uint8_t* image, size_t size) : image_(image), inMemory_(true), size_(size) {}

    uint64_t size() const { return size_; }

    std::vector<uint8_t> read(uint64_t offset, uint64_t length, const char* what)
    {
        if (offset > size_ || length > size_ - offset)
            throw ModuleFileError(std::string(what) + " lies beyond the end of the file (bytes " +
                                  std::to_string(offset) + " + " + std::to_string(length) + " of " +
                                  std::to_string(size_) + ")");
        if (length > largestSection)
            throw ModuleFileError(std::string(what) + " is implausibly large (" + std::to_string(length) +
                                  " bytes)");
        if (inMemory_)
            return std::vector<uint8_t>(image_ + offset, image_ + offset + length);
        std::vector<uint8_t> bytes(static_cast<size_t>(length));
        in_.seekg(static_cast<std::streamoff>(offset));
        in_.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length));
        if (!in_)
            throw ModuleFileError(std::string("cannot read the ") + what);
        return bytes;
    }

    template <typename Record>
    Record readRecord(uint64_t offset, const char* what)
    {
        std::vector<uint8_t> bytes = read(offset, sizeof(Record), what);
        Record record;
        std::memcpy(&record, bytes.data(), sizeof record);
        return record;
    }

private:
    std::ifstream in_;
    const uint8_t* image_ = nullptr;
    bool inMemory_ = false;
    uint64_t size_ = 0;
};

// Whether the name at offset in the section-name table is the resource
// section's. The table ends with a zero byte, so every name in it ends
// within it, and a name is compared without being copied: a table may hold
// one name of megabytes that every section names.
bool namesResourceSection(const std::vector<uint8_t>& names, uint64_t offset)
{
    if (offset >= names.size())
        throw ModuleFileError("a section name lies outside the section-name table");
    return std::strcmp(reinterpret_cast<const char*>(names.data() + offset), moduleResourceSection) == 0;
}

// The contents of the resource section, or nothing when there is none. The
// same walk serves both ELF classes through their header types.
template <typename FileHeader, typename SectionHeader>
std::optional<std::vector<uint8_t>> readResourceSection(ModuleFile& file)
{
    const FileHeader header = file.readRecord<FileHeader>(0, "ELF header");
    if (header.e_shnum == 0 || header.e_shoff == 0)
        throw ModuleFileError("the file has no section table");
    if (header.e_shentsize != sizeof(SectionHeader))
        throw ModuleFileError("section headers of " + std::to_string(header.e_shentsize) + " bytes, not " +
                              std::to_string(sizeof(SectionHeader)));
    if (header.e_shstrndx >= header.e_shnum)
        throw ModuleFileError("the section-name table's index " + std::to_string(header.e_shstrndx) +
                              " is out of range");

    std::vector<uint8_t> table =
        file.read(header.e_shoff, static_cast<uint64_t>(header.e_shnum) * sizeof(SectionHeader), "section table");
    std::vector<SectionHeader> sections(header.e_shnum);
    std::memcpy(sections.data(), table.data(), table.size());

    const SectionHeader& nameSection = sections[header.e_shstrndx];
    if (nameSection.sh_type != SHT_STRTAB)
        throw ModuleFileError("the section-name table is not a string table");
    std::vector<uint8_t> names = file.read(nameSection.sh_offset, nameSection.sh_size, "section-name table");
    if (names.empty() || names.back() != 0)
        throw ModuleFileError("the section-name table does not end with a zero byte");

    for (const SectionHeader& section : sections) {
        if (section.sh_type == SHT_NULL || !namesResourceSection(names, section.sh_name))
            continue;
        if (section.sh_type != SHT_PROGBITS)
            throw ModuleFileError(std::string("the section ") + moduleResourceSection + " holds no file data");
        return file.read(section.sh_offset, section.sh_size, "resource section");
    }
    return std::nullopt;
}

// The resource section's contents, or nothing when the module has none.
std::optional<std::vector<uint8_t>> resourceSection(ModuleFile& file)
{
    if (file.size() < SELFMAG || std::memcmp(file.read(0, SELFMAG, "ELF magic").data(), ELFMAG, SELFMAG) != 0)
        throw ModuleFileError("not an ELF file");
    std::vector<uint8_t> ident = file.read(0, EI_NIDENT, "ELF identification");
    if (ident[EI_DATA] != ELFDATA2LSB)
        throw ModuleFileError("not a little-endian ELF file");
    switch (ident[EI_CLASS]) {
    case ELFCLASS32: return readResourceSection<Elf32_Ehdr, Elf32_Shdr>(file);
    case ELFCLASS64: return readResourceSection<Elf64_Ehdr, Elf64_Shdr>(file);
    default: throw ModuleFileError("ELF file of unknown class " + std::to_string(ident[EI_CLASS]));
    }
}

// Each resource is a view into the section, however many lie over the
// same bytes.
std::vector<ModuleResource> readArchive(const std::shared_ptr<const std::vector<uint8_t>>& buffer)
{
    const std::vector<uint8_t>& section = *buffer;
    ByteReader archive(section.data(), section.size(), "resource archive");
    if (archive.text(sizeof resourceArchiveMagic) != std::string(resourceArchiveMagic, sizeof resourceArchiveMagic))
        throw ModuleFileError("the resource section holds no resource archive");
    uint32_t version = archive.u32();
    if (version != resourceArchiveVersion)
        throw ModuleFileError("resource archive of unknown version " + std::to_string(version));
    uint32_t count = archive.u32();
    if (count > largestResourceCount)
        throw ModuleFileError("the resource directory lists " + std::to_string(count) + " resources, more than the " +
                              std::to_string(largestResourceCount) + " a module may carry");
    if (count > archive.remaining() / sizeof(ResourceArchiveEntry))
        throw ModuleFileError("the resource directory of " + std::to_string(count) +
                              " entries runs past the end of the archive");
    const uint64_t directoryEnd = archive.offset() + static_cast<uint64_t>(count) * sizeof(ResourceArchiveEntry);

    std::vector<ModuleResource> resources;
    std::set<std::pair<uint32_t, int32_t>> seen;
    for (uint32_t i = 0; i < count; ++i) {
        ResourceArchiveEntry entry{};
        entry.type = archive.u32();
        entry.id = static_cast<int32_t>(archive.u32());
        entry.offset = archive.u32();
        entry.length = archive.u32();
        std::string name = "resource " + std::to_string(entry.id);
        if (entry.offset < directoryEnd || entry.offset > section.size() ||
            entry.length > section.size() - entry.offset)
            throw ModuleFileError(name + " lies outside the resource archive");
        if (!seen.insert({entry.type, entry.id}).second)
            throw ModuleFileError(name + " appears twice in the resource archive");
        resources.push_back({entry.type, entry.id, ResourceBytes(buffer, entry.offset, entry.length)});
    }
    return resources;
}

}  // namespace

ModuleResources::ModuleResources(const std::string& path)
{
    ModuleFile file(path);
    adoptSection(resourceSection(file));
}

ModuleResources ModuleResources::fromFileImage(const uint8_t* bytes, size_t size)
{
    ModuleFile file(bytes, size);
    ModuleResources resources;
    resources.adoptSection(resourceSection(file));
    return resources;
}

void ModuleResources::adoptSection(std::optional<std::vector<uint8_t>> section)
{
    if (!section)
        return;
    hasSection_ = true;
    resources_ = readArchive(std::make_shared<const std::vector<uint8_t>>(std::move(*section)));
}
