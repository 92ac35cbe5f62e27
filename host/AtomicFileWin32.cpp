/*
 * The Windows counterpart of the mkstemp and rename sequence: a temporary file in the target's
 * directory is filled through the callback, closed, and moved over the target. Failures delete it
 * and throw.
 */
#include "AtomicFile.h"

#include <windows.h>

#include <stdexcept>

#include "Win32Error.h"

void writeAtomically(const std::string& path, const std::function<bool(std::FILE*, std::string&)>& write)
{
    size_t slash = path.find_last_of("/\\");
    // "out/a.png" gives "out/", and a bare "a.png" gives the current directory.
    std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    // Made with a name no other file in the directory has.
    char name[MAX_PATH];
    // With 0 as the number, Windows picks a free name and creates the file, so it has to be
    // deleted even when fopen fails.
    if (GetTempFileNameA(directory.c_str(), "kvf", 0, name) == 0)
        throw std::runtime_error("cannot create a temporary file in " + directory + ": " + lastErrorText());
    const std::string temporary = name;
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr) {
        DeleteFileA(temporary.c_str());
        throw std::runtime_error("cannot write " + temporary);
    }

    std::string message = "write error";
    bool written = write(file, message);
    written = std::fflush(file) == 0 && written;
    written = std::fclose(file) == 0 && written;
    // The file is closed before the move, as Windows would refuse to move it while it is open
    // here. Without the replace flag an existing target would make the move fail.
    if (written &&
        MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
        message = lastErrorText();
        written = false;
    }
    if (!written) {
        DeleteFileA(temporary.c_str());
        throw std::runtime_error("cannot write " + path + ": " + message);
    }
}
