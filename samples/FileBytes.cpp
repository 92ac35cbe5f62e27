#include "FileBytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace samples {
namespace {

constexpr std::size_t cardLength = 80;
constexpr std::size_t keywordLength = 8;
constexpr std::size_t valueStart = 10;
constexpr std::size_t valueLength = 20;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File openFile(const std::string& path, const char* mode)
{
    File file(std::fopen(path.c_str(), mode));
    if (!file)
        throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
    return file;
}

}  // namespace

Bytes readFileBytes(const std::string& path)
{
    File file = openFile(path, "rb");
    Bytes bytes;
    unsigned char chunk[65536];
    std::size_t count;
    while ((count = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
        bytes.insert(bytes.end(), chunk, chunk + count);
    // fread returns 0 both at the end of the file and on an error, so ferror has to tell them
    // apart.
    if (std::ferror(file.get()))
        throw std::runtime_error("cannot read " + path);
    return bytes;
}

void writeFileBytes(const std::string& path, const Bytes& bytes)
{
    File file = openFile(path, "wb");
    // An empty vector's data() may be null, which fwrite must not be given.
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        throw std::runtime_error("cannot write " + path);
    // fclose flushes; a failure there is a failed write too.
    if (std::fclose(file.release()) != 0)
        throw std::runtime_error("cannot write " + path);
}

void replaceIntegerCard(Bytes& bytes, const std::string& keyword, long long value)
{
    std::string padded = keyword;
    padded.resize(keywordLength, ' ');
    for (std::size_t card = 0; card + cardLength <= bytes.size(); card += cardLength) {
        const char* text = reinterpret_cast<const char*>(&bytes[card]);
        // Stopping at END keeps the search out of the data and of later headers.
        if (std::memcmp(text, "END     ", keywordLength) == 0)
            break;
        if (std::memcmp(text, padded.data(), keywordLength) != 0)
            continue;
        char field[valueLength + 1];
        // A long long takes at most 20 characters with its sign, so it fits; 30000 becomes 15
        // spaces and its digits.
        std::snprintf(field, sizeof field, "%20lld", value);
        std::memcpy(&bytes[card + valueStart], field, valueLength);
        return;
    }
    throw std::runtime_error("no " + keyword + " card in the primary header");
}

void replaceCardValue(Bytes& bytes, const std::string& keyword, const std::string& text)
{
    std::string padded = keyword;
    padded.resize(keywordLength, ' ');
    std::string field = text;
    // Text over 70 characters is cut; shorter text is padded, which wipes the card's old comment.
    field.resize(cardLength - valueStart, ' ');
    // There is no stop at END, so that cards of later headers, such as ZNAXIS1 in a
    // tile-compressed file, are found too.
    for (std::size_t card = 0; card + cardLength <= bytes.size(); card += cardLength) {
        if (std::memcmp(&bytes[card], padded.data(), keywordLength) == 0) {
            std::memcpy(&bytes[card + valueStart], field.data(), field.size());
            return;
        }
    }
    throw std::runtime_error("no " + keyword + " card in the file");
}

namespace {

std::size_t findCard(const Bytes& bytes, const std::string& keyword)
{
    std::string padded = keyword;
    padded.resize(keywordLength, ' ');
    for (std::size_t card = 0; card + cardLength <= bytes.size(); card += cardLength)
        if (std::memcmp(&bytes[card], padded.data(), keywordLength) == 0)
            return card;
    throw std::runtime_error("no " + keyword + " card in the file");
}

}  // namespace

void replaceCard(Bytes& bytes, const std::string& keyword, const std::string& card)
{
    std::string padded = card;
    padded.resize(cardLength, ' ');
    std::memcpy(&bytes[findCard(bytes, keyword)], padded.data(), cardLength);
}

void insertCardBefore(Bytes& bytes, const std::string& keyword, const std::string& card)
{
    constexpr std::size_t blockLength = 2880;
    const std::size_t at = findCard(bytes, keyword);
    std::size_t end = at;
    while (std::memcmp(&bytes.at(end), "END     ", keywordLength) != 0)
        end += cardLength;
    if ((end + cardLength) % blockLength == 0)
        throw std::runtime_error("no room for another card in the header of " + keyword);
    std::memmove(&bytes[at + cardLength], &bytes[at], end + cardLength - at);
    std::string padded = card;
    padded.resize(cardLength, ' ');
    std::memcpy(&bytes[at], padded.data(), cardLength);
}

}  // namespace samples
