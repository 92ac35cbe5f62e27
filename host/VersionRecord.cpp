/*
 * Lays out a version record as nested blocks and keeps the one the host publishes.
 * buildVersionRecord assembles a tree of Block nodes, which appendBlock flattens depth first into
 * one byte vector, filling in each header after the block's contents. TessaryVersionResource hands
 * out a pointer into the vector held by publishedRecord, so that pointer lasts only until
 * setHostVersionRecord replaces the record.
 */
#include "VersionRecord.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "HostVersionResource.h"

namespace {

constexpr char hostInternalName[] = "tessary-host";

// The root's value. The module reads only the strings, so the version
// numbers here stay zero.
struct FixedFileInfo {
    uint32_t signature = 0xFEEF04BD;
    uint32_t structureVersion = 0x00010000;
    uint32_t fileVersionHigh = 0;
    uint32_t fileVersionLow = 0;
    uint32_t productVersionHigh = 0;
    uint32_t productVersionLow = 0;
    uint32_t fileFlagsMask = 0x3F;
    uint32_t fileFlags = 0;
    uint32_t fileOperatingSystem = 0x00040004;  // 32-bit Windows on NT
    uint32_t fileType = 1;                      // an application
    uint32_t fileSubtype = 0;
    uint32_t fileDateHigh = 0;
    uint32_t fileDateLow = 0;
};
// The struct goes into the record byte for byte, so a changed field or padding would change the
// stored layout.
static_assert(sizeof(FixedFileInfo) == 52, "fixed file information is thirteen 32-bit words");

struct Block {
    std::string key;
    uint16_t type;
    std::vector<uint8_t> value;
    std::vector<Block> children;
};

template <typename T>
std::vector<uint8_t> bytesOf(const T& value)
{
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
    return {bytes, bytes + sizeof value};
}

// The terminating zero is part of the value and counts in its length: "1.2" is stored with length
// 4.
Block textEntry(const char* name, const std::string& text)
{
    std::vector<uint8_t> value(text.begin(), text.end());
    value.push_back(0);
    return {name, versionValueText, std::move(value), {}};
}

uint16_t blockLength(std::size_t length)
{
    // Header lengths have 16 bits; a plain cast would turn 65536 into 0.
    if (length > UINT16_MAX)
        throw std::length_error("version block longer than 65535 bytes");
    return static_cast<uint16_t>(length);
}

// Alignment counts from the start of the record, not of the block.
void padToBlock(std::vector<uint8_t>& record)
{
    while (record.size() % versionBlockAlignment != 0)
        record.push_back(0);
}

void appendBlock(std::vector<uint8_t>& record, const Block& block)
{
    // Padding comes before start is taken, so the gap between siblings counts in the parent's
    // length but in neither sibling's.
    padToBlock(record);
    std::size_t start = record.size();
    // The header's room is reserved now because the block's length is known only after its
    // children are written.
    record.resize(start + sizeof(VersionBlockHeader));
    record.insert(record.end(), block.key.begin(), block.key.end());
    record.push_back(0);
    padToBlock(record);
    record.insert(record.end(), block.value.begin(), block.value.end());
    for (const Block& child : block.children)
        appendBlock(record, child);
    VersionBlockHeader header{blockLength(record.size() - start), blockLength(block.value.size()), block.type};
    // Addressed by offset, since the insertions above may have moved the vector's storage.
    std::memcpy(record.data() + start, &header, sizeof header);
}

std::vector<uint8_t>& publishedRecord()
{
    // Built on the first call, even when that call comes from setHostVersionRecord, which then
    // replaces it.
    static std::vector<uint8_t> record = buildVersionRecord(HOST_FILE_VERSION);
    return record;
}

}  // namespace

std::vector<uint8_t> buildVersionRecord(const std::string& fileVersion, const VersionRecordOptions& options)
{
    // Eight hexadecimal digits and the terminator: 0x040904B0 gives "040904b0".
    char tableKey[9];
    std::snprintf(tableKey, sizeof tableKey, "%08x", static_cast<unsigned>(options.translationKey));
    Block table{tableKey, versionValueText, {}, {textEntry("FileVersion", fileVersion)}};
    if (options.withInternalName)
        table.children.push_back(textEntry("InternalName", hostInternalName));
    Block root{"VS_VERSION_INFO", versionValueBinary, bytesOf(FixedFileInfo{}),
               {Block{"StringFileInfo", versionValueText, {}, {table}}}};
    if (options.withTranslation) {
        // Language first, then code page: 0x040904B0 becomes 0x0409 and 0x04B0.
        const uint16_t languageAndCodePage[2] = {static_cast<uint16_t>(options.translationKey >> 16),
                                                 static_cast<uint16_t>(options.translationKey)};
        root.children.push_back(Block{"VarFileInfo", versionValueText, {},
                                      {Block{"Translation", versionValueBinary, bytesOf(languageAndCodePage), {}}}});
    }
    std::vector<uint8_t> record;
    appendBlock(record, root);
    return record;
}

void setHostVersionRecord(std::vector<uint8_t> record)
{
    publishedRecord() = std::move(record);
}

int TessaryVersionResource(const void** data, uint32_t* size)
{
    // On a 0 return, neither output is written.
    const std::vector<uint8_t>& record = publishedRecord();
    if (data == nullptr || size == nullptr || record.empty())
        return 0;
    *data = record.data();
    *size = static_cast<uint32_t>(record.size());
    return 1;
}
