// The bytes of one resource: a view into the buffer its archive was read
// into. Every resource of an archive shares that one buffer and keeps it
// alive, so resources that lie over the same bytes cost no more memory
// than the archive itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class ResourceBytes {
public:
    ResourceBytes() = default;
    // Bytes of their own, for resources made in code rather than read.
    ResourceBytes(std::vector<uint8_t> bytes);
    // size bytes of buffer from offset, which the caller has checked.
    ResourceBytes(std::shared_ptr<const std::vector<uint8_t>> buffer, size_t offset, size_t size);

    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    const uint8_t* begin() const { return data_; }
    const uint8_t* end() const { return data_ + size_; }
    uint8_t operator[](size_t index) const { return data_[index]; }

private:
    std::shared_ptr<const std::vector<uint8_t>> buffer_;
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};

// Equal when they hold the same bytes, wherever those lie.
bool operator==(const ResourceBytes& a, const ResourceBytes& b);
inline bool operator!=(const ResourceBytes& a, const ResourceBytes& b)
{
    return !(a == b);
}
