/*
 * Builds ELF files and resource archives in growing byte vectors and moves them to and from disk.
 * The public functions choose the 32- or 64-bit record types and hand them to one template, so
 * both classes go through the same steps. Contents are appended first and the section table after
 * them; the ELF header is filled in last, because it needs the table's offset. ELF records are
 * copied as they lie in memory while the header declares little-endian data, so the code needs a
 * little-endian host.
 */
#include "ElfFixture.h"

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "ModuleResourceArchive.h"

namespace elf_fixture {

namespace {

// Rounds the size up to a multiple of the alignment and fills with zeros: 90 bytes become 92 at an
// alignment of 4, and 92 stay 92.
void align(Bytes& bytes, size_t alignment)
{
    bytes.resize((bytes.size() + alignment - 1) / alignment * alignment);
}

// Overwrites bytes that already exist and never grows the vector, so the caller must have made
// room for the record.
template <typename Record>
void put(Bytes& bytes, size_t at, const Record& record)
{
    std::memcpy(bytes.data() + at, &record, sizeof record);
}

// Writes the lowest byte first whatever the host's byte order: 1 becomes 01 00 00 00.
void append32(Bytes& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// Lays out header, names, resource data and section table in that order. The overrides change only
// what the records claim; the bytes themselves stay where the real offsets put them.
template <typename FileHeader, typename SectionHeader>
Bytes writeClass(const ElfFile& file, unsigned char elfClass)
{
    // The leading zero byte is the empty name at offset 0. It is built as a string of length one
    // because the literal "\0" would convert to an empty string.
    const std::string names = std::string(1, '\0') + ".shstrtab" + '\0' + file.resourceSectionName + '\0';
    const uint32_t nameTableName = 1;
    // Offset 0 is the empty name, ".shstrtab" takes 1 to 9 and its terminator 10, so the next name
    // starts at 11. A change to the names above must change this too.
    const uint32_t resourceName = 11;

    // Sized at once: g++ 12 takes an insert after the header for an overflow.
    size_t namesOffset = sizeof(FileHeader);
    // Leaves the header's space zeroed until its values are known. In a 64-bit file with the
    // default name, the 26 name bytes end at 90 and the resource data starts at 92.
    Bytes bytes(namesOffset + names.size());
    std::copy(names.begin(), names.end(), bytes.begin() + static_cast<long>(namesOffset));
    align(bytes, 4);
    size_t resourceOffset = bytes.size();
    if (file.resourceSection)
        bytes.insert(bytes.end(), file.resourceSection->begin(), file.resourceSection->end());
    align(bytes, 8);

    // The entries start out zeroed, which already makes entry 0 the null section that ELF
    // requires.
    std::vector<SectionHeader> sections(file.resourceSection ? 3 : 2);
    sections[1].sh_name = nameTableName;
    sections[1].sh_type = SHT_STRTAB;
    sections[1].sh_offset = namesOffset;
    sections[1].sh_size = file.nameTableSize.value_or(names.size());
    sections[1].sh_addralign = 1;
    if (file.resourceSection) {
        sections[2].sh_name = file.resourceNameOffset.value_or(resourceName);
        sections[2].sh_type = file.resourceType.value_or(SHT_PROGBITS);
        sections[2].sh_offset = file.resourceOffset.value_or(resourceOffset);
        sections[2].sh_size = file.resourceSize.value_or(file.resourceSection->size());
        sections[2].sh_addralign = 4;
    }
    size_t tableOffset = bytes.size();
    for (const SectionHeader& section : sections) {
        bytes.resize(bytes.size() + sizeof section);
        put(bytes, bytes.size() - sizeof section, section);
    }

    FileHeader header{};
    std::memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = elfClass;
    header.e_ident[EI_DATA] = ELFDATA2LSB;
    header.e_ident[EI_VERSION] = EV_CURRENT;
    header.e_type = ET_DYN;
    header.e_machine = elfClass == ELFCLASS64 ? EM_X86_64 : EM_386;
    header.e_version = EV_CURRENT;
    header.e_ehsize = sizeof(FileHeader);
    header.e_shoff = file.sectionTableOffset.value_or(tableOffset);
    header.e_shentsize = file.sectionHeaderSize.value_or(sizeof(SectionHeader));
    header.e_shnum = static_cast<uint16_t>(sections.size());
    header.e_shstrndx = file.nameTableIndex.value_or(1);
    put(bytes, 0, header);
    return bytes;
}

// Appends everything and changes only the file header in place, so all offsets into the old
// contents stay valid. The old name table and section table remain as unused bytes.
template <typename FileHeader, typename SectionHeader>
Bytes addSectionToClass(const Bytes& module, const Bytes& archive)
{
    FileHeader header;
    std::memcpy(&header, module.data(), sizeof header);
    std::vector<SectionHeader> sections(header.e_shnum);
    std::memcpy(sections.data(), module.data() + header.e_shoff, sections.size() * sizeof(SectionHeader));
    // A reference into the vector: it must not be used after the push_back below, which may move
    // the entries.
    SectionHeader& names = sections[header.e_shstrndx];
    Bytes nameTable(module.begin() + static_cast<long>(names.sh_offset),
                    module.begin() + static_cast<long>(names.sh_offset + names.sh_size));
    SectionHeader resources{};
    // The new name will start where the old table ends, so this must be read before the name is
    // appended.
    resources.sh_name = static_cast<uint32_t>(nameTable.size());
    resources.sh_type = SHT_PROGBITS;
    resources.sh_addralign = 4;
    const std::string name = std::string(".kvf.resources") + '\0';
    nameTable.insert(nameTable.end(), name.begin(), name.end());

    Bytes bytes = module;
    names.sh_offset = bytes.size();
    names.sh_size = nameTable.size();
    bytes.insert(bytes.end(), nameTable.begin(), nameTable.end());
    align(bytes, 4);
    resources.sh_offset = bytes.size();
    resources.sh_size = archive.size();
    bytes.insert(bytes.end(), archive.begin(), archive.end());
    align(bytes, 8);
    // Added at the end, so the existing sections keep their indexes and e_shstrndx still points to
    // the name table.
    sections.push_back(resources);
    header.e_shoff = bytes.size();
    header.e_shnum = static_cast<uint16_t>(sections.size());
    for (const SectionHeader& section : sections) {
        bytes.resize(bytes.size() + sizeof section);
        put(bytes, bytes.size() - sizeof section, section);
    }
    put(bytes, 0, header);
    return bytes;
}

}  // namespace

// The class byte picks the record types, and any value but ELFCLASS64 is taken as 32-bit. A module
// too short to have that byte makes at() throw.
Bytes addResourceSection(const Bytes& module, const Bytes& archive)
{
    return module.at(EI_CLASS) == ELFCLASS64 ? addSectionToClass<Elf64_Ehdr, Elf64_Shdr>(module, archive)
                                             : addSectionToClass<Elf32_Ehdr, Elf32_Shdr>(module, archive);
}

Bytes writeOverlappingArchive(const ArchiveResource& first, uint32_t count, size_t sectionSize)
{
    Bytes archive = {'K', 'V', 'R', 'A'};
    append32(archive, 1);
    append32(archive, count + 1);
    // 12 bytes of header and 16 for each directory entry: a count of 3 gives 12 + 16 * 4 = 76.
    // sectionSize must reach at least to the end of the first resource's data, or the sizes below
    // wrap and the resize cuts data off.
    const size_t dataStart = 12 + 16 * (size_t{count} + 1);
    append32(archive, first.type);
    append32(archive, static_cast<uint32_t>(first.id));
    append32(archive, static_cast<uint32_t>(dataStart));
    append32(archive, static_cast<uint32_t>(first.data.size()));
    for (uint32_t i = 1; i <= count; ++i) {
        append32(archive, fourCharCode("STR "));
        append32(archive, i);
        // Every string starts at the first resource's data and runs to the end of the section, so
        // the sizes add up to far more than the section holds.
        append32(archive, static_cast<uint32_t>(dataStart));
        append32(archive, static_cast<uint32_t>(sectionSize - dataStart));
    }
    archive.insert(archive.end(), first.data.begin(), first.data.end());
    archive.resize(sectionSize, 'x');
    return archive;
}

Bytes writeElf(const ElfFile& file)
{
    return file.sixtyFourBit ? writeClass<Elf64_Ehdr, Elf64_Shdr>(file, ELFCLASS64)
                             : writeClass<Elf32_Ehdr, Elf32_Shdr>(file, ELFCLASS32);
}

// The offsets are worked out in one loop and the data is written in a second, so both must round
// in the same way. Two resources of 5 and 3 bytes: the directory ends at 44, the first lies at 44
// to 48, the second at 52.
Bytes writeArchive(const std::vector<ArchiveResource>& resources)
{
    Bytes archive = {'K', 'V', 'R', 'A'};
    append32(archive, 1);
    append32(archive, static_cast<uint32_t>(resources.size()));
    size_t offset = 12 + 16 * resources.size();
    for (const ArchiveResource& resource : resources) {
        offset = (offset + 3) / 4 * 4;
        append32(archive, resource.type);
        append32(archive, static_cast<uint32_t>(resource.id));
        append32(archive, static_cast<uint32_t>(offset));
        append32(archive, static_cast<uint32_t>(resource.data.size()));
        offset += resource.data.size();
    }
    for (const ArchiveResource& resource : resources) {
        align(archive, 4);
        archive.insert(archive.end(), resource.data.begin(), resource.data.end());
    }
    return archive;
}

void writeFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

// Throws if the file can't be opened; an empty file gives an empty vector.
Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace elf_fixture
