// How a module carries its resources on this platform. Windows keeps them
// in the module file's resource directory, which the host reads without
// running the module; here they travel as one archive in an ELF section of
// the module file that the loader never maps, and the host reads that
// section from the file.
//
// The archive, all numbers little-endian:
//   header      ResourceArchiveHeader
//   directory   ResourceArchiveEntry, resourceCount times
//   data        each resource starting on a 4-byte boundary
// Entry offsets count from the start of the archive; no two entries have
// the same type and id.
#pragma once

#include <cstdint>

// A macro as well, for the assembler statement that embeds the archive.
#define MODULE_RESOURCE_SECTION ".kvf.resources"
inline constexpr char moduleResourceSection[] = MODULE_RESOURCE_SECTION;

// The host's four-character codes are 32-bit values whose characters, read
// from the most significant byte down, spell the code.
constexpr uint32_t fourCharCode(const char (&code)[5])
{
    return static_cast<uint32_t>(static_cast<uint8_t>(code[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(code[2])) << 8 | static_cast<uint8_t>(code[3]);
}

// Resource types.
inline constexpr uint32_t propertyListType = fourCharCode("PIPL");
inline constexpr uint32_t terminologyType = fourCharCode("AETE");
inline constexpr uint32_t bitmapType = fourCharCode("BMAP");  // a device-independent bitmap without file header
inline constexpr uint32_t stringType = fourCharCode("STR ");  // one string of 8-bit text, no terminator
inline constexpr uint32_t dialogType = fourCharCode("DLOG");  // one dialog and its items (DialogResourceFormat.h)

inline constexpr char resourceArchiveMagic[4] = {'K', 'V', 'R', 'A'};
inline constexpr uint32_t resourceArchiveVersion = 1;
inline constexpr uint32_t resourceAlignment = 4;

struct ResourceArchiveHeader {
    char magic[4];
    uint32_t version;
    uint32_t resourceCount;
};
static_assert(sizeof(ResourceArchiveHeader) == 12, "archive header is three 32-bit words");

struct ResourceArchiveEntry {
    uint32_t type;  // four-character code
    int32_t id;
    uint32_t offset;
    uint32_t length;
};
static_assert(sizeof(ResourceArchiveEntry) == 16, "archive entry is four 32-bit words");
