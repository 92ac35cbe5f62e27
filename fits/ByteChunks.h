// Bytes kept in memory as they arrive, in blocks of one size: appending
// never moves what is kept nor reserves more than one block ahead, so a
// long stream costs its own size and no copy of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class ByteChunks {
public:
    void append(const uint8_t* bytes, size_t count);
    uint64_t size() const { return size_; }
    // Copies count bytes from offset; the caller keeps them inside size().
    void copy(uint64_t offset, uint8_t* destination, size_t count) const;

private:
    static constexpr size_t chunkBytes = size_t{1} << 20;

    std::vector<std::unique_ptr<uint8_t[]>> chunks_;
    uint64_t size_ = 0;
};
