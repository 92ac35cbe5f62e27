#include "AtomicFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "ProcessSignals.h"

namespace {

// The temporary files not yet committed or removed, for the signal handler,
// which may touch only what lies ready: a few fixed slots (the picture and
// a dialog's snapshot may be written at once), each changed with the
// ending signals held back.
struct PendingTemporary {
    volatile sig_atomic_t used = 0;
    char path[PATH_MAX];
};
PendingTemporary pending[4];

void addPending(const std::string& path)
{
    if (path.size() >= PATH_MAX)
        return;
    for (PendingTemporary& slot : pending) {
        if (slot.used == 0) {
            path.copy(slot.path, path.size());
            slot.path[path.size()] = '\0';
            slot.used = 1;
            return;
        }
    }
}

void removePending(const std::string& path)
{
    for (PendingTemporary& slot : pending)
        if (slot.used != 0 && path == slot.path)
            slot.used = 0;
}

// The file a path names once its symbolic links are followed; a link to a
// file that does not exist yet names that file.
std::string linkTarget(std::string path)
{
    // As many links as the system follows in a path (SYMLOOP_MAX on Linux).
    constexpr int mostLinks = 40;
    for (int link = 0; link < mostLinks; ++link) {
        struct stat status;
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        std::vector<char> target(static_cast<size_t>(status.st_size > 0 ? status.st_size : PATH_MAX) + 1);
        const ssize_t length = readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<size_t>(length) >= target.size())
            return path;
        const std::string named(target.data(), static_cast<size_t>(length));
        const size_t slash = path.rfind('/');
        path = named[0] == '/' || slash == std::string::npos ? named : path.substr(0, slash + 1) + named;
    }
    return path;
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

AtomicFile::AtomicFile(const std::string& path) : path_(path), target_(linkTarget(path))
{
    struct stat existing;
    mode_t mode = 0;
    if (stat(target_.c_str(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode))
            fail(std::strerror(EISDIR));
        // A device or a pipe (/dev/null, a terminal) takes the bytes as they
        // come; renaming a file onto it would replace it.
        if (!S_ISREG(existing.st_mode)) {
            stream_ = std::fopen(target_.c_str(), "wb");
            if (stream_ == nullptr)
                fail(std::strerror(errno));
            return;
        }
        mode = existing.st_mode & 07777;
    } else {
        // A new file gets the usual permissions; mkstemp makes it private.
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    // A short name of its own, hidden, so that it fits wherever the file's
    // name does.
    const std::string pattern = folderOf(target_) + "/.tessary-host.XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = -1;
    {
        EndingSignalsBlocked blocked;
        fd = mkstemp(name.data());
        if (fd >= 0)
            addPending(name.data());
    }
    if (fd < 0)
        fail(std::strerror(errno));
    temporary_ = name.data();
    if (fchmod(fd, mode) != 0 || (stream_ = fdopen(fd, "wb")) == nullptr) {
        const int error = errno;
        close(fd);
        removeTemporary();
        fail(std::strerror(error));
    }
}

AtomicFile::~AtomicFile()
{
    if (stream_ != nullptr)
        std::fclose(stream_);
    if (!committed_ && !temporary_.empty())
        removeTemporary();
}

void AtomicFile::removeTemporary() const
{
    EndingSignalsBlocked blocked;
    unlink(temporary_.c_str());
    removePending(temporary_);
}

bool AtomicFile::replaces(const std::string& otherPath) const
{
    struct stat target;
    struct stat other;
    return stat(target_.c_str(), &target) == 0 && stat(otherPath.c_str(), &other) == 0 &&
           target.st_dev == other.st_dev && target.st_ino == other.st_ino;
}

void AtomicFile::commit()
{
    int error = 0;
    if (std::fflush(stream_) != 0 || (!temporary_.empty() && fsync(fileno(stream_)) != 0))
        error = errno;
    if (std::fclose(stream_) != 0 && error == 0)
        error = errno;
    stream_ = nullptr;
    if (error != 0)
        fail(std::strerror(error));
    if (temporary_.empty()) {
        committed_ = true;
        return;
    }
    {
        EndingSignalsBlocked blocked;
        if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
            error = errno;
        } else {
            committed_ = true;
            removePending(temporary_);
        }
    }
    if (error != 0)
        fail(std::strerror(error));
}

void AtomicFile::fail(const std::string& reason) const
{
    throw std::runtime_error("cannot write " + path_ + ": " + reason);
}

void removeTemporaryFiles()
{
    for (PendingTemporary& slot : pending)
        if (slot.used != 0)
            unlink(slot.path);
}
