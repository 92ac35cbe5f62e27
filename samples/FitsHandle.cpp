#include "FitsHandle.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace samples {

void throwOnFitsError(int status, const std::string& action)
{
    if (status == 0)
        return;
    char text[FLEN_STATUS] = {};
    fits_get_errstatus(status, text);
    // CFITSIO keeps its detail messages on a process-wide stack; drop them so
    // that they do not pile up behind the next failure.
    fits_clear_errmsg();
    throw std::runtime_error(action + ": " + text + " (CFITSIO status " + std::to_string(status) + ")");
}

FitsHandle FitsHandle::create(const std::string& path)
{
    std::remove(path.c_str());
    fitsfile* file = nullptr;
    int status = 0;
    // The disk-file call takes the name literally. Only the extended-syntax
    // call compresses on close, so a ".gz" name goes through that one.
    const bool gzip = path.size() > 3 && path.compare(path.size() - 3, 3, ".gz") == 0;
    if (gzip)
        fits_create_file(&file, path.c_str(), &status);
    else
        fits_create_diskfile(&file, path.c_str(), &status);
    throwOnFitsError(status, "creating " + path);
    return FitsHandle(file, path);
}

FitsHandle FitsHandle::openReadOnly(const std::string& path)
{
    fitsfile* file = nullptr;
    int status = 0;
    fits_open_diskfile(&file, path.c_str(), READONLY, &status);
    throwOnFitsError(status, "opening " + path);
    return FitsHandle(file, path);
}

FitsHandle::FitsHandle(FitsHandle&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)), path_(std::move(other.path_))
{
}

FitsHandle::~FitsHandle()
{
    if (file_ != nullptr) {
        int status = 0;
        fits_close_file(file_, &status);
    }
}

void FitsHandle::check(int status, const std::string& action) const
{
    throwOnFitsError(status, action + " in " + path_);
}

void FitsHandle::close()
{
    if (file_ == nullptr)
        return;
    int status = 0;
    fits_close_file(std::exchange(file_, nullptr), &status);
    throwOnFitsError(status, "closing " + path_);
}

}  // namespace samples
