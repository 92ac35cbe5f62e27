#include "Platform.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "HostVersionResource.h"

namespace __gnu_cxx {
void __freeres() noexcept;
}

namespace {

// The record the host publishes, when fileName is the running executable.
bool executableVersionRecord(const char* fileName, const uint8_t*& data, uint32_t& size)
{
    char executable[PATH_MAX];
    if (fileName == nullptr || GetModuleFileNameA(nullptr, executable, sizeof executable) == 0
        || std::strcmp(fileName, executable) != 0)
        return false;
    auto publish = reinterpret_cast<HostVersionResourceProc>(dlsym(RTLD_DEFAULT, hostVersionResourceSymbol));
    const void* record = nullptr;
    uint32_t length = 0;
    if (publish == nullptr || publish(&record, &length) == 0 || record == nullptr)
        return false;
    // VerQueryValueA gets no length but the root block's own, so that one
    // must lie within the record.
    VersionBlockHeader root;
    if (length < sizeof root)
        return false;
    std::memcpy(&root, record, sizeof root);
    if (root.length > length)
        return false;
    data = static_cast<const uint8_t*>(record);
    size = length;
    return true;
}

// One block of version data, as offsets from the start of the data.
struct VersionBlock {
    uint32_t keyStart;
    uint32_t keyEnd;  // at the key's terminator
    uint32_t valueStart;
    uint32_t valueLength;
    uint32_t end;
};

uint32_t alignedToBlock(uint32_t offset)
{
    return (offset + versionBlockAlignment - 1) / versionBlockAlignment * versionBlockAlignment;
}

// Reads the block at start, which must lie within limit with its key and value.
bool readVersionBlock(const uint8_t* data, uint32_t start, uint32_t limit, VersionBlock& block)
{
    VersionBlockHeader header;
    if (start > limit || limit - start < sizeof header)
        return false;
    std::memcpy(&header, data + start, sizeof header);
    if (header.length < sizeof header || header.length > limit - start)
        return false;
    block.end = start + header.length;
    block.keyStart = start + sizeof header;
    const void* terminator = std::memchr(data + block.keyStart, 0, block.end - block.keyStart);
    if (terminator == nullptr)
        return false;
    block.keyEnd = static_cast<uint32_t>(static_cast<const uint8_t*>(terminator) - data);
    // A block without a value may end before the padding after its key.
    uint32_t valueStart = alignedToBlock(block.keyEnd + 1);
    block.valueStart = valueStart < block.end ? valueStart : block.end;
    if (header.valueLength > block.end - block.valueStart)
        return false;
    block.valueLength = header.valueLength;
    return true;
}

// Finds the child of parent whose key is the name of nameLength characters.
bool findVersionChild(const uint8_t* data, const VersionBlock& parent, const char* name, size_t nameLength,
                      VersionBlock& child)
{
    for (uint32_t at = alignedToBlock(parent.valueStart + parent.valueLength); at < parent.end;
         at = alignedToBlock(child.end)) {
        if (!readVersionBlock(data, at, parent.end, child))
            return false;
        const char* key = reinterpret_cast<const char*>(data + child.keyStart);
        if (child.keyEnd - child.keyStart == nameLength && strncasecmp(key, name, nameLength) == 0)
            return true;
    }
    return false;
}

}  // namespace

// The runtime needs nothing of the process.
void prepareModuleRuntime(HINSTANCE) {}

// The runtime's emergency pool for exceptions.
void releaseModuleRuntime()
{
    __gnu_cxx::__freeres();
}

void OutputDebugStringA(const char* message)
{
    const char* path = std::getenv("TESSARY_DEBUG_OUTPUT");
    if (path == nullptr || message == nullptr)
        return;
    int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    size_t length = std::strlen(message);
    while (length > 0) {
        ssize_t written = write(fd, message, length);
        if (written <= 0)
            break;
        message += written;
        length -= static_cast<size_t>(written);
    }
    close(fd);
}

DWORD GetModuleFileNameA(HMODULE module, char* fileName, DWORD size)
{
    // Only the running executable is ever asked for.
    if (module != nullptr || fileName == nullptr || size == 0)
        return 0;
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    if (length < 0)
        return 0;
    // Like Win32: truncated to the buffer, always terminated.
    DWORD copied = static_cast<DWORD>(length) < size ? static_cast<DWORD>(length) : size - 1;
    std::memcpy(fileName, path, copied);
    fileName[copied] = '\0';
    return copied;
}

std::FILE* openSystemDriveFile(const char* windowsPath, const char* mode)
{
    const char* drive = std::getenv("TESSARY_SYSTEM_DRIVE");
    if (drive == nullptr || windowsPath == nullptr)
        return nullptr;
    if (std::strncmp(windowsPath, "C:\\", 3) != 0 && std::strncmp(windowsPath, "c:\\", 3) != 0)
        return nullptr;
    char path[PATH_MAX];
    int length = std::snprintf(path, sizeof path, "%s/%s", drive, windowsPath + 3);
    if (length < 0 || length >= static_cast<int>(sizeof path))
        return nullptr;
    for (char* c = path + std::strlen(drive); *c != '\0'; ++c)
        if (*c == '\\')
            *c = '/';
    return std::fopen(path, mode);
}

DWORD GetFileVersionInfoSizeA(const char* fileName, DWORD* handle)
{
    if (handle != nullptr)
        *handle = 0;
    const uint8_t* record = nullptr;
    uint32_t size = 0;
    return executableVersionRecord(fileName, record, size) ? size : 0;
}

BOOL GetFileVersionInfoA(const char* fileName, DWORD, DWORD length, void* data)
{
    const uint8_t* record = nullptr;
    uint32_t size = 0;
    if (data == nullptr || !executableVersionRecord(fileName, record, size) || length < size)
        return 0;
    std::memcpy(data, record, size);
    return 1;
}

BOOL VerQueryValueA(const void* block, const char* subBlock, void** buffer, UINT* length)
{
    if (block == nullptr || subBlock == nullptr || buffer == nullptr || length == nullptr)
        return 0;
    const uint8_t* data = static_cast<const uint8_t*>(block);
    // As on Windows, the data's only length is its root block's own.
    uint16_t rootLength;
    std::memcpy(&rootLength, data, sizeof rootLength);
    VersionBlock current;
    if (!readVersionBlock(data, 0, rootLength, current))
        return 0;
    for (const char* part = subBlock; *part != '\0';) {
        if (*part == '\\') {
            ++part;
            continue;
        }
        size_t partLength = std::strcspn(part, "\\");
        VersionBlock child;
        if (!findVersionChild(data, current, part, partLength, child))
            return 0;
        current = child;
        part += partLength;
    }
    *buffer = const_cast<uint8_t*>(data) + current.valueStart;
    *length = current.valueLength;
    return 1;
}
