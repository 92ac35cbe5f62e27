/*
 * Walks a borrowed byte buffer from front to back. Every read goes through need, which checks the
 * length and advances the offset, so the buffer must outlive the reader and the pointers taken
 * from it.
 */
#include "ByteReader.h"

#include <utility>

#include "ModuleFileError.h"

ByteReader::ByteReader(const uint8_t* data, size_t size, std::string what)
    : data_(data), size_(size), what_(std::move(what))
{
}

const uint8_t* ByteReader::need(size_t length)
{
    // Comparing with what remains avoids a sum that could wrap for a huge length. At offset 8 of
    // 10, a request for 4 throws and the offset stays 8.
    if (length > remaining())
        throw ModuleFileError(what_ + " ends early: " + std::to_string(length) + " bytes wanted at byte " +
                              std::to_string(offset_) + " of " + std::to_string(size_));
    const uint8_t* at = data_ + offset_;
    offset_ += length;
    return at;
}

uint8_t ByteReader::u8()
{
    return *need(1);
}

uint16_t ByteReader::u16()
{
    const uint8_t* at = need(2);
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

uint32_t ByteReader::u32()
{
    const uint8_t* at = need(4);
    // Widened before shifting, since a top byte of 0x80 or more would not fit a signed int after
    // << 24.
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 | static_cast<uint32_t>(at[2]) << 16 |
           static_cast<uint32_t>(at[3]) << 24;
}

std::string ByteReader::text(size_t length)
{
    const uint8_t* at = need(length);
    return std::string(reinterpret_cast<const char*>(at), length);
}

const uint8_t* ByteReader::take(size_t length)
{
    return need(length);
}

void ByteReader::skip(size_t length)
{
    need(length);
}
