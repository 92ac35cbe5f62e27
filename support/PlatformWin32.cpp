#include "Platform.h"

namespace __gnu_cxx {
void __freeres() noexcept;
}

std::FILE* openSystemDriveFile(const char* windowsPath, const char* mode)
{
    return windowsPath != nullptr ? std::fopen(windowsPath, mode) : nullptr;
}

// The runtime's emergency pool for exceptions.
void releaseModuleRuntime()
{
    __gnu_cxx::__freeres();
}
