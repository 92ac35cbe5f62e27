/*
 * Each writer appends to one byte vector; numbers are split low half first until u8 stores them,
 * so the byte order does not depend on the machine that builds the resource.
 */
#include "ByteWriter.h"

#include <stdexcept>

#include "ModuleResourceArchive.h"

void ByteWriter::u8(uint8_t value)
{
    bytes_.push_back(value);
}

void ByteWriter::u16(uint16_t value)
{
    u8(static_cast<uint8_t>(value));
    u8(static_cast<uint8_t>(value >> 8));
}

void ByteWriter::u32(uint32_t value)
{
    u16(static_cast<uint16_t>(value));
    u16(static_cast<uint16_t>(value >> 16));
}

void ByteWriter::fourCharCode(const char (&code)[5])
{
    u32(::fourCharCode(code));
}

void ByteWriter::text(std::string_view characters)
{
    bytes_.insert(bytes_.end(), characters.begin(), characters.end());
}

void ByteWriter::pascalText(std::string_view characters)
{
    if (characters.size() > UINT8_MAX)
        throw std::length_error("text longer than 255 characters: " + std::string(characters));
    u8(static_cast<uint8_t>(characters.size()));
    text(characters);
}

void ByteWriter::wideText(std::string_view characters)
{
    // Through unsigned char, 0xE9 becomes the unit 0x00E9; a signed char would widen to 0xFFE9.
    for (char c : characters)
        u16(static_cast<unsigned char>(c));
    u16(0);
}

void ByteWriter::append(const std::vector<uint8_t>& bytes)
{
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void ByteWriter::zeros(size_t count)
{
    bytes_.insert(bytes_.end(), count, 0);
}

void ByteWriter::padTo(size_t alignment)
{
    // The outer remainder keeps an aligned size as it is: with alignment 4, size 6 gains 2 bytes
    // and size 8 none. The alignment must not be zero.
    zeros((alignment - bytes_.size() % alignment) % alignment);
}
