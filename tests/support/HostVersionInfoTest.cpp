// The host's major version as the module reads it from the version record
// the stand-in host publishes for its executable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "HostVersionInfo.h"
#include "HostVersionResource.h"
#include "Platform.h"
#include "VersionRecord.h"

namespace {

// The array is 12 bytes, eleven letters and the terminator. A search over sizeof bytes therefore
// wants the whole key, and the case that needs an unterminated key takes sizeof minus one.
constexpr char fileVersionKey[] = "FileVersion";

// The host's record goes back to its default after each test.
class HostVersionTest : public ::testing::Test {
protected:
    // GoogleTest runs this after a fatal assertion too, so a test that stops early does not leave
    // its record to the next one.
    void TearDown() override { setHostVersionRecord(buildVersionRecord("8.0")); }
};

// Reads the major version of whatever record the test has set, and expects the read itself to
// answer 0 even when there is no usable record.
int readMajor()
{
    HostVersionInfo info;
    // 0x5A is 90, which none of the cases expects. A result of 0 thus shows that the read wrote
    // the field, not that it left it alone.
    info.major = 0x5A;
    EXPECT_EQ(readHostVersion(info), 0);
    return info.major;
}

// In the 32-bit layout the FileVersion key is followed by two zero bytes of
// padding, which the string-table read skips and the raw search looks at. A
// non-zero second pad byte sends the raw search to an empty text, so the
// version of such a record can be read only through its string table.
std::vector<uint8_t> withSpoiledRawSearch(std::vector<uint8_t> record)
{
    // The terminator is part of the pattern, so a longer key that merely begins with FileVersion
    // is passed over. The record is a by-value copy, and the caller's bytes stay as they were.
    auto at = std::search(record.begin(), record.end(), fileVersionKey, fileVersionKey + sizeof fileVersionKey);
    EXPECT_NE(at, record.end());
    // Offsets 12 and 13 count from the key's first letter, just past its terminator. Checking that
    // both are zero confirms that the padding is there before one byte of it is changed.
    EXPECT_EQ(at[12], 0);
    EXPECT_EQ(at[13], 0);
    at[13] = 'x';
    return record;
}

// A block of the 16-bit layout, whose header lacks the type word: a 12-byte
// key starting 4 bytes in is followed by its value without padding.
std::vector<uint8_t> sixteenBitBlock(const std::string& key, const std::string& value)
{
    // Room for the two header words, which are filled in last because they hold sizes known once
    // the block is complete.
    std::vector<uint8_t> block(2 * sizeof(uint16_t));
    block.insert(block.end(), key.begin(), key.end());
    block.push_back(0);
    // A key of 11 letters gives 4 + 11 + 1 = 16 bytes, already a multiple of 4, so the loop adds
    // nothing. Fifteen letters give 20, again without padding.
    while (block.size() % 4 != 0)
        block.push_back(0);
    block.insert(block.end(), value.begin(), value.end());
    block.push_back(0);
    // The block's whole length comes first, then the value's length with its terminator. For
    // FileVersion and 7.0 these are 16 + 4 = 20 and 4.
    const uint16_t header[2] = {static_cast<uint16_t>(block.size()), static_cast<uint16_t>(value.size() + 1)};
    std::memcpy(block.data(), header, sizeof header);
    return block;
}

// Overwrites the record's first 16-bit word, the length its root block claims, and leaves the
// vector's real size alone. The record must hold at least two bytes, and a length above 65535
// would lose its high bits.
void setRootLength(std::vector<uint8_t>& record, std::size_t length)
{
    const uint16_t rootLength = static_cast<uint16_t>(length);
    std::memcpy(record.data(), &rootLength, sizeof rootLength);
}

// Options for a record without a translation entry, whose string table still carries the given
// key.
VersionRecordOptions untranslated(uint32_t tableKey)
{
    VersionRecordOptions options;
    options.withTranslation = false;
    options.translationKey = tableKey;
    return options;
}

// The translation entry stays in, and it names the same key as the string table.
VersionRecordOptions translated(uint32_t key)
{
    VersionRecordOptions options;
    options.translationKey = key;
    return options;
}

VersionRecordOptions withoutInternalName()
{
    VersionRecordOptions options;
    options.withInternalName = false;
    return options;
}

struct TextCase {
    const char* fileVersion;
    // Held as int but compared with a version cut to 8 bits, so expected values lie in 0 to 255.
    int major;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TextCase.
void PrintTo(const TextCase& c, std::ostream* out)
{
    *out << '"' << c.fileVersion << "\" -> " << c.major;
}

// The parameter interface is added beside the fixture, so that parameterized tests keep the
// TearDown that restores the record.
class FileVersionText : public HostVersionTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(FileVersionText, GivesMajorVersion)
{
    setHostVersionRecord(buildVersionRecord(GetParam().fileVersion));
    EXPECT_EQ(readMajor(), GetParam().major);
}

// Spaces around the number are skipped, but a tab, a plus sign or a space after the minus makes
// the result 0. The digit limit counts leading zeros: 0000000008 has ten digits and gives 255, not
// 8.
INSTANTIATE_TEST_SUITE_P(Texts, FileVersionText,
                         ::testing::Values(TextCase{"8.0", 8}, TextCase{"7.0", 7}, TextCase{" 2.5", 2},
                                           // Only the part before the first separator counts.
                                           TextCase{"7.0.0.0", 7}, TextCase{"7,0,0,0", 7}, TextCase{"7.0.1", 7},
                                           TextCase{"8.0,1", 8}, TextCase{"3,5", 3}, TextCase{"9.", 9},
                                           TextCase{"10.2.3.4", 10}, TextCase{"8 .0.0.0", 8}, TextCase{"8.x.0.0", 8},
                                           TextCase{"12", 12}, TextCase{"  12  ", 12}, TextCase{"8  .0", 8},
                                           // Low 8 bits: -3 is 0xFFFFFFFD, 300 is 0x12C, 123456789 is 0x75BCD15.
                                           TextCase{"-3.0", 253}, TextCase{"300.0", 44},
                                           TextCase{"123456789.0", 21},
                                           // More than nine digits are 2147483647, 0x7FFFFFFF.
                                           TextCase{"1234567890.0", 255}, TextCase{"0000000008.0", 255},
                                           TextCase{"x8.0", 0}, TextCase{"8x.0", 0}, TextCase{"8 8.0", 0},
                                           TextCase{"--3.0", 0}, TextCase{"- 3.0", 0}, TextCase{"+3.0", 0},
                                           TextCase{"\t8.0", 0}, TextCase{".0", 0}, TextCase{"-.0", 0},
                                           TextCase{"", 0}));

struct RecordCase {
    // Also used as the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    std::vector<uint8_t> record;
    int major;
};

// Prints the name in place of the record's bytes, which would swamp a failure message.
void PrintTo(const RecordCase& c, std::ostream* out)
{
    *out << c.name;
}

std::vector<RecordCase> recordCases()
{
    std::vector<uint8_t> rootTooLong = buildVersionRecord("7.0");
    // The root claims four bytes more than exist. The rest is an intact 7.0 record, so the 0
    // expected for it comes from the length alone.
    setRootLength(rootTooLong, rootTooLong.size() + 4);
    // The data ends in the key FileVersion, without its terminator.
    std::vector<uint8_t> endsInKey(sizeof(VersionBlockHeader));
    endsInKey.insert(endsInKey.end(), fileVersionKey, fileVersionKey + sizeof fileVersionKey - 1);
    // The length matches the data here, so this record is not turned down for the reason
    // rootTooLong is, and the search does meet the cut-off key.
    setRootLength(endsInKey, endsInKey.size());

    // Several cases work in pairs. An untranslated table 040904B0 gives 7 as built but 0 once the
    // raw search is spoiled, which shows that the 7 came from the raw search. The records without
    // InternalName are paired the same way.
    return {
        {"Default", buildVersionRecord("8.0"), 8},
        {"TableOfTheTranslation", withSpoiledRawSearch(buildVersionRecord("7.0", translated(0x040704E4))), 7},
        {"UntranslatedReadsTable04090000", withSpoiledRawSearch(buildVersionRecord("7.0", untranslated(0x04090000))),
         7},
        {"UntranslatedIgnoresOtherTables", withSpoiledRawSearch(buildVersionRecord("7.0", untranslated(0x040904B0))),
         0},
        {"WithoutInternalNameSearchesRaw", buildVersionRecord("7.0", withoutInternalName()), 7},
        {"WithoutInternalNameIgnoresTable", withSpoiledRawSearch(buildVersionRecord("7.0", withoutInternalName())), 0},
        {"RawSearchOfUntranslatedTable", buildVersionRecord("7.0", untranslated(0x040904B0)), 7},
        {"SixteenBitBlockValueAfterKey", sixteenBitBlock("FileVersion", "7.0"), 7},
        {"RawSearchIgnoresCase", sixteenBitBlock("fILEvERSION", "7.0"), 7},
        // A key that only begins with FileVersion, followed by what would read as a version.
        {"RawSearchWantsWholeKey", sixteenBitBlock("FileVersionx7.0", ""), 0},
        {"RawKeyUnterminatedAtEnd", endsInKey, 0},
        {"NoRecord", {}, 0},
        {"RootLongerThanRecord", rootTooLong, 0},
    };
}

class HostRecord : public HostVersionTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(HostRecord, GivesMajorVersion)
{
    setHostVersionRecord(GetParam().record);
    EXPECT_EQ(readMajor(), GetParam().major);
}

// Test names come from the cases instead of running numbers, so a failure says which record it
// concerns.
INSTANTIATE_TEST_SUITE_P(Records, HostRecord, ::testing::ValuesIn(recordCases()),
                         [](const ::testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

TEST_F(HostVersionTest, OnlyTheRunningExecutableHasVersionData)
{
    const std::vector<uint8_t> record = buildVersionRecord("7.0");
    setHostVersionRecord(record);
    // Linux resolves this link to the full path of the running program, whatever name or directory
    // it was started with.
    const std::string executable = std::filesystem::read_symlink("/proc/self/exe").string();

    // Starts at 1 so that the 0 checked below must have been written by the call.
    DWORD handle = 1;
    ASSERT_EQ(GetFileVersionInfoSizeA(executable.c_str(), &handle), record.size());
    EXPECT_EQ(handle, 0u);
    std::vector<uint8_t> data(record.size());
    // A buffer one byte short is refused outright, not filled with a truncated record.
    EXPECT_FALSE(GetFileVersionInfoA(executable.c_str(), 0, static_cast<DWORD>(data.size() - 1), data.data()));
    ASSERT_TRUE(GetFileVersionInfoA(executable.c_str(), 0, static_cast<DWORD>(data.size()), data.data()));
    EXPECT_EQ(data, record);

    // Near misses of the right path: one character more, one fewer, its directory, another program
    // and no path. A prefix comparison in either direction would accept one of them.
    const std::string others[] = {executable + "x", executable.substr(0, executable.size() - 1),
                                  std::filesystem::path(executable).parent_path().string(), "/bin/sh", ""};
    for (const std::string& other : others) {
        SCOPED_TRACE(other);
        EXPECT_EQ(GetFileVersionInfoSizeA(other.c_str(), &handle), 0u);
        // The buffer is large enough for the record, so the refusal must come from the path.
        EXPECT_FALSE(GetFileVersionInfoA(other.c_str(), 0, static_cast<DWORD>(data.size()), data.data()));
    }
}

struct Query {
    const char* path;
    bool found;
    std::string value;
};

TEST(VerQueryValue, FindsValuesByKeyPath)
{
    const std::vector<uint8_t> record = buildVersionRecord("7.0");
    // Values are given with explicit lengths because their zero bytes count: 7.0 is 4 bytes and
    // tessary-host is 13. The translation is two little-endian words, 0x0409 and 0x04B0, which
    // together spell the table's key 040904b0. Keys match whatever their case but must match
    // whole, and nothing is found below a value.
    const Query queries[] = {
        {"\\VarFileInfo\\Translation", true, std::string("\x09\x04\xB0\x04", 4)},
        {"\\StringFileInfo\\040904b0\\FileVersion", true, std::string("7.0", 4)},
        {"\\stringfileinfo\\040904B0\\FILEVERSION", true, std::string("7.0", 4)},
        {"\\StringFileInfo\\040904b0\\InternalName", true, std::string("tessary-host", 13)},
        {"\\StringFileInfo\\040904b0", true, ""},
        {"\\StringFileInfo\\04090000\\FileVersion", false, ""},
        {"\\StringFileInfo\\040904b0\\File", false, ""},
        {"\\StringFileInfo\\040904b0\\FileVersion\\More", false, ""},
        {"\\Translation", false, ""},
    };
    for (const Query& query : queries) {
        SCOPED_TRACE(query.path);
        void* value = nullptr;
        UINT length = 0;
        ASSERT_EQ(VerQueryValueA(record.data(), query.path, &value, &length) != 0, query.found);
        // Where nothing is found, the pointer and length are left unchecked.
        if (query.found) {
            EXPECT_EQ(std::string(static_cast<const char*>(value), length), query.value);
        }
    }

    void* root = nullptr;
    UINT rootLength = 0;
    ASSERT_TRUE(VerQueryValueA(record.data(), "\\", &root, &rootLength));
    // The root's value is the fixed file information, 52 bytes that begin with the signature
    // 0xFEEF04BD in little-endian order.
    EXPECT_EQ(rootLength, 52u);
    EXPECT_EQ(std::string(static_cast<const char*>(root), 4), "\xBD\x04\xEF\xFE");
}

// Whatever VerQueryValueA answers for damaged data lies within the data.
void expectAnswersWithin(const std::vector<uint8_t>& data)
{
    static const char* const paths[] = {"\\", "\\VarFileInfo\\Translation", "\\StringFileInfo\\040904b0\\FileVersion",
                                        "\\StringFileInfo\\040904b0\\InternalName"};
    // Addresses are compared as integers, since ordering pointers that may not belong to the same
    // array has no specified result.
    const uintptr_t begin = reinterpret_cast<uintptr_t>(data.data());
    for (const char* path : paths) {
        void* value = nullptr;
        UINT length = 0;
        // Finding nothing is an acceptable answer for damaged data.
        if (!VerQueryValueA(data.data(), path, &value, &length))
            continue;
        const uintptr_t at = reinterpret_cast<uintptr_t>(value);
        EXPECT_GE(at, begin) << path;
        // The end may equal the end of the data, as it does for a value that fills the last bytes.
        EXPECT_LE(at + length, begin + data.size()) << path;
    }
}

TEST(VerQueryValue, StaysWithinDamagedData)
{
    const std::vector<uint8_t> record = buildVersionRecord("7.0");
    // Starts at a full header, since a shorter piece could not hold the root block's own fields.
    for (std::size_t size = sizeof(VersionBlockHeader); size < record.size(); ++size) {
        SCOPED_TRACE("truncated to " + std::to_string(size));
        std::vector<uint8_t> truncated(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(size));
        // VerQueryValueA gets no size argument, so the root's length must be cut along with the
        // data to tell it where the data ends.
        setRootLength(truncated, size);
        expectAnswersWithin(truncated);
    }
    // From the second word on: the root's length is the data's extent, which
    // GetFileVersionInfoA vouches for.
    for (std::size_t at = sizeof(uint16_t); at < record.size(); ++at) {
        // Tried in the high byte of a length word, these make it small, large, or larger than a
        // signed 16-bit number can hold.
        for (uint8_t damage : {0x00, 0x7F, 0xFF}) {
            SCOPED_TRACE("byte " + std::to_string(at) + " set to " + std::to_string(damage));
            // A fresh copy each time keeps the damage to a single byte.
            std::vector<uint8_t> damaged = record;
            damaged[at] = damage;
            expectAnswersWithin(damaged);
        }
    }
}

}  // namespace
