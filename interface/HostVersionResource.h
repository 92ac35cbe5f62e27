// The version resource of the host's executable. On Windows it is a resource
// of the executable file, read through the version functions; the stand-in
// host carries the same record in memory and publishes it through one
// exported function, which the module's platform layer looks up at run time.
//
// The record has the layout of a Windows version resource. Every block is a
// header (below), its zero-terminated key, zero padding to a 32-bit boundary,
// its value, and its child blocks, each starting on a 32-bit boundary. Keys
// and text values are 8-bit text, the form the module's -A version functions
// answer, so value lengths count bytes for text and binary values alike. The
// root "VS_VERSION_INFO" holds the fixed file information and the children
// "StringFileInfo" (one string table per translation, keyed by its language
// and code page as eight hexadecimal digits, holding the strings) and
// "VarFileInfo" (its "Translation": pairs of a 16-bit language and a 16-bit
// code page). All numbers are little-endian.
#pragma once

#include <cstdint>

struct VersionBlockHeader {
    // The whole block with its children, without the padding that follows it.
    uint16_t length;
    // Bytes of the value.
    uint16_t valueLength;
    // versionValueText or versionValueBinary.
    uint16_t type;
};
static_assert(sizeof(VersionBlockHeader) == 6, "version block header is three 16-bit words");

inline constexpr uint16_t versionValueBinary = 0;
inline constexpr uint16_t versionValueText = 1;
inline constexpr uint32_t versionBlockAlignment = 4;

extern "C" {
// Answers 1 with the record's address and length in bytes when the host
// carries a version record, 0 when it carries none. The record stays valid
// until the host sets another.
__attribute__((visibility("default"))) int TessaryVersionResource(const void** data, uint32_t* size);
}

using HostVersionResourceProc = decltype(&TessaryVersionResource);
inline constexpr char hostVersionResourceSymbol[] = "TessaryVersionResource";
