/*
 * Opens the path unchanged, since Windows resolves the drive itself.
 */
#include "Platform.h"

std::FILE* openSystemDriveFile(const char* windowsPath, const char* mode)
{
    return windowsPath != nullptr ? std::fopen(windowsPath, mode) : nullptr;
}
