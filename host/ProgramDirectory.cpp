/*
 * Cuts the path behind /proc/self/exe after its last slash; an unreadable link gives "./".
 */
#include "ProgramDirectory.h"

#include <unistd.h>

#include <climits>

std::string programDirectory()
{
    char path[PATH_MAX];
    // One byte is kept back because readlink writes no terminator.
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0)
        return "./";
    path[length] = '\0';
    std::string executable(path);
    return executable.substr(0, executable.rfind('/') + 1);
}
