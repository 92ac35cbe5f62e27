// Reading resources from module files without loading them: the real
// module of this tree (ELF32 in the i386 tree, ELF64 in the others), small
// files of both classes written here, and damaged ones.
#include <gtest/gtest.h>

#include <elf.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AboutBitmap.h"
#include "DialogTemplateWriter.h"
#include "DialogTemplates.h"
#include "ElfFixture.h"
#include "ModuleFileError.h"
#include "ModuleResourceArchive.h"
#include "ModuleResources.h"
#include "PropertyList.h"
#include "StringTable.h"
#include "Terminology.h"

namespace fs = std::filesystem;
using elf_fixture::ArchiveResource;
using elf_fixture::Bytes;
using elf_fixture::ElfFile;

namespace {

// Gives each test a folder of its own for the module files it builds, since ModuleResources takes
// a path and not bytes.
class ModuleResourcesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs that run at the same time out of each other's folder.
        dir_ = fs::temp_directory_path() / ("fits-module-resources-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    // Runs after a failed ASSERT too, so a failing test leaves no folder behind.
    void TearDown() override { fs::remove_all(dir_); }

    std::string write(const std::string& name, const Bytes& bytes)
    {
        std::string path = (dir_ / name).string();
        elf_fixture::writeFile(path, bytes);
        return path;
    }

    // The reader's complaint about the file, or "" when it reads.
    std::string complaint(const Bytes& bytes)
    {
        try {
            // Only the constructor is needed here: damage is reported while the file is read, not
            // when a resource is asked for. An exception of another type passes through and fails
            // the test.
            ModuleResources resources(write("damaged.kvf", bytes));
            return "";
        } catch (const ModuleFileError& error) {
            return error.what();
        }
    }

    fs::path dir_;
};

// Six bytes here and two in text, so a resource returned for the other, or with a wrong length,
// shows in the comparison.
const Bytes pipl = {1, 2, 3, 4, 5, 6};
const Bytes text = {'h', 'i'};

// A sound file to start from: the property list under id 16000 and one string under 16990. The
// tests change the returned ElfFile before writeElf turns it into bytes.
ElfFile fileWithResources(bool sixtyFourBit)
{
    ElfFile file;
    file.sixtyFourBit = sixtyFourBit;
    file.resourceSection =
        elf_fixture::writeArchive({{propertyListType, 16000, pipl}, {stringType, 16990, text}});
    return file;
}

TEST_F(ModuleResourcesTest, RealModuleCarriesEveryResourceInItsOwnClass)
{
    Bytes module = elf_fixture::readFile(FITS_MODULE_PATH);
    // Guards the index on the next line: an empty or very short file ends the test here.
    ASSERT_GT(module.size(), static_cast<size_t>(EI_CLASS));
    // The test and the module come from the same tree, so the test's own pointer size tells which
    // class the module must have.
    EXPECT_EQ(module[EI_CLASS], sizeof(void*) == 4 ? ELFCLASS32 : ELFCLASS64);

    ModuleResources resources(FITS_MODULE_PATH);
    EXPECT_TRUE(resources.hasSection());
    struct Expected {
        uint32_t type;
        int32_t id;
        std::vector<uint8_t> data;
    };
    // The expected bytes come from the functions that produce each resource, so a changed dialog
    // or string needs no change here.
    std::vector<Expected> expected = {
        {propertyListType, 16000, propertyListBytes()},
        {terminologyType, 16000, terminologyBytes()},
        {bitmapType, 1, aboutBitmapBytes()},
    };
    for (const StringResource& string : moduleStrings())
        expected.push_back({stringType, string.id, {string.text.begin(), string.text.end()}});
    for (const DialogTemplate& dialog : dialogTemplates())
        expected.push_back({dialogType, dialog.resourceId, dialogTemplateBytes(dialog)});
    for (const Expected& resource : expected) {
        const ModuleResource* found = resources.find(resource.type, resource.id);
        ASSERT_NE(found, nullptr) << resource.id;
        EXPECT_EQ(found->data, resource.data) << resource.id;
    }
    // With each expected resource found above, equal counts mean that the module carries nothing
    // beyond them.
    EXPECT_EQ(resources.all().size(), expected.size());
}

TEST_F(ModuleResourcesTest, ReadsBothClasses)
{
    for (bool sixtyFourBit : {false, true}) {
        ModuleResources resources(write("module.kvf", elf_fixture::writeElf(fileWithResources(sixtyFourBit))));
        ASSERT_EQ(resources.all().size(), 2u) << sixtyFourBit;
        ASSERT_NE(resources.find(propertyListType, 16000), nullptr);
        EXPECT_EQ(resources.find(propertyListType, 16000)->data, pipl);
        EXPECT_EQ(resources.first(stringType)->data, text);
        // Id 16000 exists, but as a property list: a resource is found only when both type and id
        // match. A miss gives a null pointer, not an exception.
        EXPECT_EQ(resources.find(stringType, 16000), nullptr);
        EXPECT_EQ(resources.first(terminologyType), nullptr);
    }
}

// A missing section is no error: the constructor succeeds, and hasSection() tells this apart from
// a section that is there but damaged.
TEST_F(ModuleResourcesTest, ModuleWithoutTheSectionHasNoResources)
{
    for (bool sixtyFourBit : {false, true}) {
        ElfFile file = fileWithResources(sixtyFourBit);
        file.resourceSection.reset();
        ModuleResources resources(write("bare.kvf", elf_fixture::writeElf(file)));
        EXPECT_FALSE(resources.hasSection());
        EXPECT_TRUE(resources.all().empty());

        // Built anew, because the reset above took the archive away. This time the archive is in
        // the file, but under a section name that the reader must not accept.
        file = fileWithResources(sixtyFourBit);
        file.resourceSectionName = ".kvf.resourcez";
        EXPECT_FALSE(ModuleResources(write("other.kvf", elf_fixture::writeElf(file))).hasSection());
    }
}

TEST_F(ModuleResourcesTest, OverlappingResourcesShareTheArchivesBytes)
{
    // Copied one by one, the first asked for 1.07 GB and the second for 17 GB.
    const std::pair<uint32_t, size_t> archives[] = {{8192, 256 << 10}, {32767, 1 << 20}};
    // Each archive holds the property list and count strings whose data all begin where the
    // property list's does and run to the section's end. For 8192 strings in 256 KiB the data
    // start at 12 + 16 * 8193 = 131100, which leaves 131044 bytes for each string, or 1.07 GB if
    // each had its own copy.
    for (const auto& [count, sectionSize] : archives) {
        SCOPED_TRACE(count);
        ElfFile file;
        file.sixtyFourBit = sizeof(void*) == 8;
        file.resourceSection =
            elf_fixture::writeOverlappingArchive({propertyListType, 16000, pipl}, count, sectionSize);
        ModuleResources resources(write("overlapping.kvf", elf_fixture::writeElf(file)));
        ASSERT_EQ(resources.all().size(), count + 1);

        // The data follow a 12-byte header and a directory of 16 bytes an entry; the added 1 is
        // the property list's entry.
        const size_t dataStart = 12 + 16 * (size_t{count} + 1);
        // Equal addresses, not just equal bytes, prove that nothing was copied.
        const uint8_t* shared = resources.find(propertyListType, 16000)->data.data();
        EXPECT_EQ(resources.find(propertyListType, 16000)->data, pipl);
        // Mismatches are counted and checked once, so a failure prints one number and not up to
        // 32767 messages.
        size_t elsewhere = 0;
        for (const ModuleResource& resource : resources.all())
            if (resource.type == stringType &&
                (resource.data.data() != shared || resource.data.size() != sectionSize - dataStart))
                ++elsewhere;
        EXPECT_EQ(elsewhere, 0u);
    }
}

// One way to spoil a sound ElfFile before it is written, and the words the reader must then use.
struct Damage {
    const char* what;
    std::function<void(ElfFile&)> damage;
    const char* complaint;  // part of the message
};

TEST_F(ModuleResourcesTest, DamagedSectionsAreRefusedInBothClasses)
{
    // Fits a 32-bit field, so this case runs in both classes. Added in 32 bits to an offset of 64
    // it would wrap to 48 and seem to lie inside the file.
    const uint64_t huge = 0xFFFFFFF0;
    // Name table index 0 is the null section that ELF puts first, hence "not a string table". In
    // the last case 64 + (2^64 - 9) wraps to 55, so a check that merely adds offset and size would
    // accept it.
    const Damage damages[] = {
        {"section table past the end", [](ElfFile& f) { f.sectionTableOffset = 1 << 20; }, "section table lies beyond"},
        {"no section table", [](ElfFile& f) { f.sectionTableOffset = 0; }, "no section table"},
        {"section header size", [](ElfFile& f) { f.sectionHeaderSize = 12; }, "section headers of 12 bytes"},
        {"name table index", [](ElfFile& f) { f.nameTableIndex = 7; }, "index 7 is out of range"},
        {"name table not strings", [](ElfFile& f) { f.nameTableIndex = 0; }, "not a string table"},
        {"name outside the table", [](ElfFile& f) { f.resourceNameOffset = 4000; }, "outside the section-name table"},
        {"name table cut in a name", [](ElfFile& f) { f.nameTableSize = 20; }, "does not end with a zero byte"},
        {"section without file data", [](ElfFile& f) { f.resourceType = SHT_NOBITS; }, "holds no file data"},
        {"section past the end", [](ElfFile& f) { f.resourceOffset = 1 << 20; }, "resource section lies beyond"},
        {"section longer than the file", [=](ElfFile& f) { f.resourceSize = huge; }, "resource section lies beyond"},
        {"offset and size wrap around", [=](ElfFile& f) { f.resourceOffset = 64, f.resourceSize = ~uint64_t{0} - 8; },
         "resource section lies beyond"},
    };
    for (bool sixtyFourBit : {false, true})
        for (const Damage& damage : damages) {
            // A fresh file each time, so that one damage does not carry over into the next.
            ElfFile file = fileWithResources(sixtyFourBit);
            damage.damage(file);
            if (!sixtyFourBit && (file.resourceOffset.value_or(0) > UINT32_MAX || file.resourceSize.value_or(0) > UINT32_MAX))
                continue;  // not expressible in 32-bit fields
            // A file that is accepted gives an empty complaint, in which the expected words are
            // not found, so it fails here as well.
            EXPECT_NE(complaint(elf_fixture::writeElf(file)).find(damage.complaint), std::string::npos)
                << damage.what << (sixtyFourBit ? " (64-bit)" : " (32-bit)") << ": "
                << complaint(elf_fixture::writeElf(file));
        }
}

TEST_F(ModuleResourcesTest, DamagedArchivesAreRefused)
{
    // Wraps archive bytes in an otherwise sound file of the test's own class, so that a complaint
    // can only concern the archive.
    auto withArchive = [](Bytes archive) {
        ElfFile file;
        file.sixtyFourBit = sizeof(void*) == 8;
        file.resourceSection = std::move(archive);
        return elf_fixture::writeElf(file);
    };
    const Bytes good = elf_fixture::writeArchive({{propertyListType, 16000, pipl}, {stringType, 1, text}});
    struct ArchiveDamage {
        const char* what;
        std::function<void(Bytes&)> damage;
        const char* complaint;
    };
    // The indexes are little-endian fields: version at 4, count at 8, then entries from 12 and 28
    // with the type first, the id 4 bytes on, the offset 8 and the length 12. Setting a[8] to 0
    // and a[10] to 1 thus makes the count 65536. Offset 8 points into the header, before the 12 +
    // 2 * 16 = 44 bytes where data may begin. An emptied archive still leaves a section in the
    // file, so it is refused and not taken as absent.
    const ArchiveDamage damages[] = {
        {"magic", [](Bytes& a) { a[0] = 'X'; }, "no resource archive"},
        {"version", [](Bytes& a) { a[4] = 2; }, "unknown version 2"},
        {"count", [](Bytes& a) { a[8] = 9; }, "directory of 9 entries runs past"},
        {"count beyond 16 bits", [](Bytes& a) { a[8] = 0, a[10] = 1; },
         "lists 65536 resources, more than the 65535 a module may carry"},
        {"empty section", [](Bytes& a) { a.clear(); }, "ends early"},
        {"header cut", [](Bytes& a) { a.resize(10); }, "ends early"},
        {"offset past the end", [](Bytes& a) { a[20] = 200; }, "resource 16000 lies outside"},
        {"length past the end", [](Bytes& a) { a[24] = 0xF0, a[27] = 0xFF; }, "resource 16000 lies outside"},
        {"offset into the directory", [](Bytes& a) { a[20] = 8; }, "resource 16000 lies outside"},
        {"same type and id twice", [](Bytes& a) { a[28] = a[12], a[29] = a[13], a[30] = a[14], a[31] = a[15],
                                                  a[32] = a[16], a[33] = a[17]; },
         "appears twice"},
    };
    // The undamaged archive must read, or the refusals below would prove nothing about the damage.
    EXPECT_EQ(complaint(withArchive(good)), "");
    for (const ArchiveDamage& damage : damages) {
        Bytes archive = good;
        damage.damage(archive);
        std::string message = complaint(withArchive(archive));
        EXPECT_NE(message.find(damage.complaint), std::string::npos) << damage.what << ": " << message;
    }
}

TEST_F(ModuleResourcesTest, TruncatedOrForeignModuleFilesAreRefused)
{
    const Bytes module = elf_fixture::readFile(FITS_MODULE_PATH);
    // The section table comes last in the linker's output.
    const std::pair<size_t, const char*> cuts[] = {
        {0, "not an ELF file"},
        {3, "not an ELF file"},
        {15, "ELF identification lies beyond the end"},
        {40, "ELF header lies beyond the end"},
        {module.size() / 2, "section table lies beyond the end"},
        {module.size() - 1, "section table lies beyond the end"},
    };
    for (const auto& [length, expected] : cuts) {
        std::string message = complaint(Bytes(module.begin(), module.begin() + static_cast<long>(length)));
        EXPECT_NE(message.find(expected), std::string::npos) << "cut to " << length << ": " << message;
    }
    // One identification byte is changed at a time, from a fresh copy. The messages are compared
    // whole, so they must not contain the file's path.
    Bytes foreign = module;
    foreign[1] = 'A';
    EXPECT_EQ(complaint(foreign), "not an ELF file");
    foreign = module;
    foreign[EI_CLASS] = 3;
    EXPECT_EQ(complaint(foreign), "ELF file of unknown class 3");
    foreign = module;
    foreign[EI_DATA] = ELFDATA2MSB;
    EXPECT_EQ(complaint(foreign), "not a little-endian ELF file");

    // Calls the constructor directly, as complaint() would first create the file. A file that
    // cannot be opened is reported by the same exception type as a damaged one.
    EXPECT_THROW(ModuleResources((dir_ / "missing.kvf").string()), ModuleFileError);
}

}  // namespace
