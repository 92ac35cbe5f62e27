// A fuzzer's input as a file on disk, which is how the module meets files:
// written when made, removed when it goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class TemporaryFile {
public:
    TemporaryFile(const uint8_t* data, size_t size);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};
