#include "ElfFixture.h"

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace elf_fixture {

namespace {

void align(Bytes& bytes, size_t alignment)
{
    bytes.resize((bytes.size() + alignment - 1) / alignment * alignment);
}

template <typename Record>
void put(Bytes& bytes, size_t at, const Record& record)
{
    std::memcpy(bytes.data() + at, &record, sizeof record);
}

void append32(Bytes& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

template <typename FileHeader, typename SectionHeader>
Bytes writeClass(const ElfFile& file, unsigned char elfClass)
{
    const std::string names = std::string(1, '\0') + ".shstrtab" + '\0' + file.resourceSectionName + '\0';
    const uint32_t nameTableName = 1;
    const uint32_t resourceName = 11;

    Bytes bytes(sizeof(FileHeader));
    size_t namesOffset = bytes.size();
    bytes.insert(bytes.end(), names.begin(), names.end());
    align(bytes, 4);
    size_t resourceOffset = bytes.size();
    if (file.resourceSection)
        bytes.insert(bytes.end(), file.resourceSection->begin(), file.resourceSection->end());
    align(bytes, 8);

    std::vector<SectionHeader> sections(file.resourceSection ? 3 : 2);
    sections[1].sh_name = nameTableName;
    sections[1].sh_type = SHT_STRTAB;
    sections[1].sh_offset = namesOffset;
    sections[1].sh_size = names.size();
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

}  // namespace

Bytes writeElf(const ElfFile& file)
{
    return file.sixtyFourBit ? writeClass<Elf64_Ehdr, Elf64_Shdr>(file, ELFCLASS64)
                             : writeClass<Elf32_Ehdr, Elf32_Shdr>(file, ELFCLASS32);
}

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

Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace elf_fixture
