/*
 * Carries the module's basic system calls on Linux and ties DllMain to the life of the shared
 * object: an ELF constructor reports the attach, a destructor the detach. The calls share no
 * state. Two environment variables, read anew on each call, decide where debug messages go and
 * which directory serves as drive C:.
 */
#include "Platform.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

HINSTANCE thisModule()
{
    Dl_info info;
    // Any address inside this object leads dladdr to its load base, which serves as the instance
    // handle.
    if (dladdr(reinterpret_cast<void*>(&thisModule), &info) == 0)
        return nullptr;
    return info.dli_fbase;
}

__attribute__((constructor)) void processAttach()
{
    DllMain(thisModule(), DLL_PROCESS_ATTACH, nullptr);
}

__attribute__((destructor)) void processDetach()
{
    DllMain(thisModule(), DLL_PROCESS_DETACH, nullptr);
}

}  // namespace

void OutputDebugStringA(const char* message)
{
    const char* path = std::getenv("TESSARY_DEBUG_OUTPUT");
    if (path == nullptr || message == nullptr)
        return;
    int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    size_t length = std::strlen(message);
    // write may take only part of the message, so the rest is offered again; an error drops it.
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
    // snprintf answers the length it needed, so an overlong path is refused instead of opened
    // truncated.
    int length = std::snprintf(path, sizeof path, "%s/%s", drive, windowsPath + 3);
    if (length < 0 || length >= static_cast<int>(sizeof path))
        return nullptr;
    for (char* c = path + std::strlen(drive); *c != '\0'; ++c)
        if (*c == '\\')
            *c = '/';
    return std::fopen(path, mode);
}
