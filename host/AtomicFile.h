// A file written so that it appears whole or not at all: its bytes go to a
// temporary file beside it, which replaces it only once the bytes are
// complete and on disk. Until then an existing file of that name stays as
// it was; a failure, or an end by signal (ProcessSignals),
// removes the temporary file.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

class AtomicFile {
public:
    // Makes the temporary file, so that a folder the file cannot be made
    // in shows before anything is written. A symbolic link at path is
    // written through: its target is replaced and the link kept. A device
    // or a pipe there is written directly. Throws std::runtime_error
    // ("cannot write PATH: the system's reason").
    explicit AtomicFile(const std::string& path);
    // Removes the temporary file unless it was committed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    std::FILE* stream() const { return stream_; }
    // Empty when the file is written directly.
    const std::string& temporaryPath() const { return temporary_; }
    // Whether the file at otherPath is the one the commit replaces (the
    // same file, not only the same name).
    bool replaces(const std::string& otherPath) const;

    // Puts the bytes on disk in place of the file, with an existing
    // file's permissions; throws as the constructor does.
    void commit();
    // Throws the failure of the writing, with its reason.
    [[noreturn]] void fail(const std::string& reason) const;

private:
    void removeTemporary() const;

    std::string path_;
    std::string target_;  // the file replaced: path_, or what its links name
    std::string temporary_;  // empty: written directly
    std::FILE* stream_ = nullptr;
    bool committed_ = false;
};

// Removes the temporary file of every AtomicFile not yet committed; safe in
// a signal handler (ProcessSignals), on POSIX systems.
void removeTemporaryFiles();

// Writes all size bytes; false, with the system's reason in message, when
// the stream takes fewer.
inline bool writeBytes(std::FILE* stream, const void* bytes, size_t size, std::string& message)
{
    errno = 0;
    if (size == 0 || std::fwrite(bytes, 1, size, stream) == size)
        return true;
    message = errno != 0 ? std::strerror(errno) : "write error";
    return false;
}
