#include "HostVersionInfo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "HostProtocol.h"
#include "Platform.h"

namespace {

// The host's path is read up to 255 characters.
constexpr DWORD executablePathSize = 256;
// A version resource without a translation entry keeps its strings under
// US English with the neutral code page.
constexpr uint32_t untranslatedKey = 0x04090000;
// A table key below this is written with one zero in front of its hexadecimal
// digits: eight digits for keys from 0x01000000 up, fewer below.
constexpr uint32_t zeroPrefixedBelow = 0x10000000;
constexpr char translationPath[] = "\\VarFileInfo\\Translation";
constexpr char internalNameKey[] = "InternalName";
constexpr char fileVersionKey[] = "FileVersion";
// The key and its terminator fill 12 bytes. A 32-bit version block puts its
// key 6 bytes after the block's 32-bit aligned start, so two zero bytes of
// padding follow the key before the value; a 16-bit block puts it 4 bytes in,
// and the value follows at once.
constexpr uint32_t keySize = sizeof fileVersionKey;
constexpr uint32_t paddingProbe = keySize + 1;
constexpr uint32_t paddedValueOffset = keySize + 2;
// Nine decimal digits always fit in 32 bits; longer numbers saturate.
constexpr int mostDigits = 9;
constexpr int32_t saturatedNumber = 2147483647;

struct FreeDeleter {
    void operator()(void* block) const { std::free(block); }
};

// The characters from begin up to end.
struct Text {
    const char* begin = nullptr;
    const char* end = nullptr;
};

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

uint32_t translationKey(const void* data)
{
    void* value = nullptr;
    UINT length = 0;
    uint16_t languageAndCodePage[2];
    if (!VerQueryValueA(data, translationPath, &value, &length) || length < sizeof languageAndCodePage)
        return untranslatedKey;
    std::memcpy(languageAndCodePage, value, sizeof languageAndCodePage);
    return static_cast<uint32_t>(languageAndCodePage[0]) << 16 | languageAndCodePage[1];
}

// Looks up a string in the string table that the key names.
bool findString(const void* data, uint32_t key, const char* name, Text& text)
{
    char path[64];
    std::snprintf(path, sizeof path, "\\StringFileInfo\\%s%x\\%s", key < zeroPrefixedBelow ? "0" : "",
                  static_cast<unsigned>(key), name);
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(data, path, &value, &length))
        return false;
    text.begin = static_cast<const char*>(value);
    text.end = text.begin + strnlen(text.begin, length);
    return true;
}

// Whether the key FileVersion, with its terminator, starts at data; letter
// case is ignored.
bool isFileVersionKey(const uint8_t* data)
{
    for (uint32_t i = 0; i < keySize; ++i)
        if (asciiLower(static_cast<char>(data[i])) != asciiLower(fileVersionKey[i]))
            return false;
    return true;
}

// Finds the FileVersion value by its key in the raw data, for version
// resources whose string table has no InternalName; their blocks may be in
// either layout. data[size] is zero, so the value found ends within the buffer.
bool searchFileVersion(const uint8_t* data, uint32_t size, Text& text)
{
    if (size < keySize)
        return false;
    for (uint32_t at = 0; at <= size - keySize; ++at) {
        if (!isFileVersionKey(data + at))
            continue;
        uint32_t offset = at + paddingProbe <= size && data[at + paddingProbe] == 0 ? paddedValueOffset : keySize;
        if (at + offset > size)
            return false;
        text.begin = reinterpret_cast<const char*>(data + at + offset);
        text.end = text.begin + std::strlen(text.begin);
        return true;
    }
    return false;
}

// The major version is what comes before the first separator, or the whole
// text when it has none: real version records hold four parts, "7.0.0.0"
// or "7,0,0,0".
Text beforeFirstSeparator(Text text)
{
    for (const char* c = text.begin; c != text.end; ++c)
        if (*c == '.' || *c == ',')
            return {text.begin, c};
    return text;
}

// Spaces, an optional '-', at least one digit, spaces; nothing else.
bool parseNumber(Text text, int32_t& number)
{
    const char* c = text.begin;
    while (c != text.end && *c == ' ')
        ++c;
    bool negative = c != text.end && *c == '-';
    if (negative)
        ++c;
    int32_t value = 0;
    int digits = 0;
    for (; c != text.end && isDigit(*c); ++c, ++digits)
        if (digits < mostDigits)
            value = value * 10 + (*c - '0');
    while (c != text.end && *c == ' ')
        ++c;
    if (digits == 0 || c != text.end)
        return false;
    number = digits > mostDigits ? saturatedNumber : negative ? -value : value;
    return true;
}

}  // namespace

int16_t readHostVersion(HostVersionInfo& record)
{
    record = HostVersionInfo{};
    char executable[executablePathSize];
    if (GetModuleFileNameA(nullptr, executable, executablePathSize) == 0)
        return resultSuccess;
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeA(executable, &handle);
    if (size == 0)
        return resultSuccess;
    // One byte more than the data, kept zero, ends every text in the buffer.
    // The buffer comes from the run-time heap: the module's operator new
    // takes host memory, and the host has no part in this.
    std::size_t bufferSize = static_cast<std::size_t>(size) + 1;
    // Wrapped around: the largest size on a 32-bit run-time.
    if (bufferSize == 0)
        return resultNoMemory;
    std::unique_ptr<uint8_t[], FreeDeleter> buffer(static_cast<uint8_t*>(std::malloc(bufferSize)));
    if (buffer == nullptr)
        return resultNoMemory;
    if (!GetFileVersionInfoA(executable, handle, size, buffer.get()))
        return resultSuccess;
    buffer[size] = 0;

    uint32_t key = translationKey(buffer.get());
    Text text;
    bool found = findString(buffer.get(), key, internalNameKey, text)
                     ? findString(buffer.get(), key, fileVersionKey, text)
                     : searchFileVersion(buffer.get(), size, text);
    int32_t number = 0;
    if (found && parseNumber(beforeFirstSeparator(text), number))
        record.major = static_cast<uint8_t>(static_cast<uint32_t>(number));
    return resultSuccess;
}
