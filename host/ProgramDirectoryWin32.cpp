/*
 * Cuts the executable's path after its last separator, answering ".\" when Windows reports failure
 * or a truncated path.
 */
#include "ProgramDirectory.h"

#include <windows.h>

std::string programDirectory()
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    if (length == 0 || length >= sizeof path)
        return ".\\";
    std::string executable(path, length);
    return executable.substr(0, executable.find_last_of("\\/") + 1);
}
