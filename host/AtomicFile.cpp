/*
 * Creates a uniquely named file next to the target, lets the caller fill it, flushes it to disk
 * and renames it over the target. Any failure on the way removes the temporary file and throws.
 */
#include "AtomicFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

void writeAtomically(const std::string& path, const std::function<bool(std::FILE*, std::string&)>& write)
{
    std::string temporary = path + ".XXXXXX";
    std::vector<char> name(temporary.begin(), temporary.end());
    // mkstemp replaces the X's in place, so it needs a writable, terminated copy.
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0)
        throw std::runtime_error("cannot create " + temporary + ": " + std::strerror(errno));
    temporary = name.data();
    // mkstemp makes the file private; the file gets the usual permissions.
    mode_t mask = umask(0);
    umask(mask);
    // A umask of 022 gives 0666 & ~022 = 0644.
    fchmod(fd, 0666 & ~mask);
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        close(fd);
        unlink(temporary.c_str());
        throw std::runtime_error("cannot write " + temporary);
    }

    std::string message = "write error";
    bool written = write(file, message);
    // Each call stands left of && so that it runs even after a failure; fclose must, to release
    // the descriptor. fflush precedes fsync because fsync does not see bytes still in stdio's
    // buffer.
    written = std::fflush(file) == 0 && written;
    written = fsync(fileno(file)) == 0 && written;
    written = std::fclose(file) == 0 && written;
    if (written && std::rename(temporary.c_str(), path.c_str()) != 0) {
        message = std::strerror(errno);
        written = false;
    }
    if (!written) {
        unlink(temporary.c_str());
        throw std::runtime_error("cannot write " + path + ": " + message);
    }
}
