// Reads little-endian numbers and texts from bytes that came from a file,
// checking every read against the end: a read past it throws
// ModuleFileError naming the data and the offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class ByteReader {
public:
    // what names the data in messages, for example "property list".
    ByteReader(const uint8_t* data, size_t size, std::string what);

    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    std::string text(size_t length);
    // The next length bytes, to be read by another reader.
    const uint8_t* take(size_t length);
    void skip(size_t length);

    size_t offset() const { return offset_; }
    size_t remaining() const { return size_ - offset_; }
    const std::string& what() const { return what_; }

private:
    const uint8_t* need(size_t length);

    const uint8_t* data_;
    size_t size_;
    size_t offset_ = 0;
    std::string what_;
};
