// Builds the bytes of a resource: little-endian numbers, four-character
// codes, the host's length-prefixed texts and the dialog templates' UTF-16
// ones, in the order they are written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class ByteWriter {
public:
    void u8(uint8_t value);
    void u16(uint16_t value);
    void u32(uint32_t value);
    // The code's 32-bit value, so its characters land in reverse order.
    void fourCharCode(const char (&code)[5]);
    // The characters as they are, without length or terminator.
    void text(std::string_view characters);
    // One length byte, then the characters; throws std::length_error past 255.
    void pascalText(std::string_view characters);
    // Each character, read as Latin-1, one UTF-16 code unit; then a zero one.
    void wideText(std::string_view characters);
    void append(const std::vector<uint8_t>& bytes);
    void zeros(size_t count);
    // Zero bytes up to the next multiple of alignment.
    void padTo(size_t alignment);

    size_t size() const { return bytes_.size(); }
    const std::vector<uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
};
