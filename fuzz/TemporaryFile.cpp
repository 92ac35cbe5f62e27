/*
 * Puts a byte buffer on disk under a name built from the process id, and deletes it on
 * destruction. Objects alive together in one process would share that name, so one must go before
 * the next is made.
 */
#include "TemporaryFile.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

TemporaryFile::TemporaryFile(const uint8_t* data, size_t size)
{
    // One name per process, so that parallel fuzzing jobs do not share it.
    path_ = (std::filesystem::temp_directory_path() / ("fits-fuzz-" + std::to_string(getpid()) + ".fits")).string();
    std::FILE* file = std::fopen(path_.c_str(), "wb");
    if (file == nullptr)
        throw std::runtime_error("cannot write " + path_);
    // An empty input skips fwrite, so data may be null then, and leaves an empty file.
    const bool written = size == 0 || std::fwrite(data, 1, size, file) == size;
    // fclose comes first so that the file is closed even after a short write; it also flushes,
    // which can fail late.
    if (std::fclose(file) != 0 || !written)
        throw std::runtime_error("cannot write " + path_);
}

TemporaryFile::~TemporaryFile()
{
    std::remove(path_.c_str());
}
