/*
 * Windows side of the atomic write: the constructor opens a temporary file in the target's own
 * folder, the caller fills it through the stream, and commit closes it and moves it over the
 * target. Unless that move succeeds, the destructor deletes the temporary file and the target
 * stays as it was.
 */
#include "AtomicFile.h"

#include <windows.h>

#include <stdexcept>

#include "Win32Error.h"

namespace {

// The file's identity as the system keeps it: its volume and index.
bool identify(const std::string& path, BY_HANDLE_FILE_INFORMATION& information)
{
    // Zero access rights are enough to query identity, and backup semantics lets a folder be
    // opened too.
    HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const bool known = GetFileInformationByHandle(file, &information) != 0;
    CloseHandle(file);
    return known;
}

}  // namespace

AtomicFile::AtomicFile(const std::string& path) : path_(path), target_(path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        fail("it is a folder");
    size_t slash = path.find_last_of("/\\");
    // The separator is kept, so "C:\a.png" gives "C:\" and not "C:", which means the current
    // folder of that drive.
    std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    // Made with a name no other file in the directory has.
    char name[MAX_PATH];
    // Passing 0 makes the system pick an unused name and create the empty file.
    if (GetTempFileNameA(directory.c_str(), "kvf", 0, name) == 0)
        fail(lastErrorText());
    temporary_ = name;
    stream_ = std::fopen(temporary_.c_str(), "wb");
    if (stream_ == nullptr) {
        // The destructor does not run when a constructor throws.
        removeTemporary();
        fail(std::strerror(errno));
    }
}

AtomicFile::~AtomicFile()
{
    if (stream_ != nullptr)
        std::fclose(stream_);
    if (!committed_)
        removeTemporary();
}

void AtomicFile::removeTemporary() const
{
    DeleteFileA(temporary_.c_str());
}

bool AtomicFile::replaces(const std::string& otherPath) const
{
    BY_HANDLE_FILE_INFORMATION target;
    BY_HANDLE_FILE_INFORMATION other;
    return identify(target_, target) && identify(otherPath, other) &&
           target.dwVolumeSerialNumber == other.dwVolumeSerialNumber && target.nFileIndexHigh == other.nFileIndexHigh &&
           target.nFileIndexLow == other.nFileIndexLow;
}

void AtomicFile::commit()
{
    int error = std::fflush(stream_) != 0 ? errno : 0;
    if (std::fclose(stream_) != 0 && error == 0)
        error = errno;
    // Cleared even after a failed close, so that the destructor cannot close it twice.
    stream_ = nullptr;
    if (error != 0)
        fail(std::strerror(error));
    if (MoveFileExA(temporary_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0)
        fail(lastErrorText());
    committed_ = true;
}

void AtomicFile::fail(const std::string& reason) const
{
    throw std::runtime_error("cannot write " + path_ + ": " + reason);
}
