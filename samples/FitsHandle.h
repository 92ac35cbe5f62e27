// The sample writers' hold on a CFITSIO file, and their one translation of a
// CFITSIO status into an exception.
#pragma once

#include <string>
#include <utility>

#include <fitsio.h>

namespace samples {

// Throws std::runtime_error naming the action and CFITSIO's text for the
// status when the status is non-zero.
void throwOnFitsError(int status, const std::string& action);

// Owns an open fitsfile. close() reports a failure to flush; the destructor
// closes quietly, for the paths on which an exception is already under way.
class FitsHandle {
public:
    // Creates a new file, replacing any file of that name. A name ending in
    // ".gz" is written gzip-compressed.
    static FitsHandle create(const std::string& path);
    static FitsHandle openReadOnly(const std::string& path);

    FitsHandle(FitsHandle&& other) noexcept;
    FitsHandle& operator=(FitsHandle&&) = delete;
    FitsHandle(const FitsHandle&) = delete;
    FitsHandle& operator=(const FitsHandle&) = delete;
    ~FitsHandle();

    fitsfile* get() const { return file_; }
    const std::string& path() const { return path_; }

    // Throws like throwOnFitsError, naming this file.
    void check(int status, const std::string& action) const;
    void close();

private:
    FitsHandle(fitsfile* file, std::string path) : file_(file), path_(std::move(path)) {}

    fitsfile* file_;
    std::string path_;
};

}  // namespace samples
