// Files beyond 2 GiB on 32-bit Linux: 64-bit sizes and offsets in the
// stdio and stat calls below. Defined before any header can fix them.
#define _FILE_OFFSET_BITS 64

#include "FitsByteStream.h"

#include <zlib.h>

#include <sys/stat.h>

#include <cstring>
#include <vector>

namespace {

constexpr size_t chunkSize = 65536;
// The magic numbers by which CFITSIO takes a file for compressed. Only gzip
// is let through: the others would reach decoders of CFITSIO's own.
constexpr unsigned char gzipMagic[2] = {0x1f, 0x8b};
constexpr unsigned char otherMagics[][2] = {
    {'P', 'K'}, {0x1f, 0x1e}, {0x1f, 0x9d}, {0x1f, 0xa0}, {'B', 'Z'},
};
// CFITSIO trusts the gzip trailer of a file above this size only after it
// has added 4 GiB until the claim exceeds the compressed size.
constexpr uint64_t trailerAdjustmentThreshold = 10000;
constexpr uint64_t gzipSizeModulus = uint64_t{1} << 32;

}  // namespace

struct FitsByteStream::Inflater {
    z_stream stream{};
    std::vector<uint8_t> input = std::vector<uint8_t>(chunkSize);
    bool initialised = false;
    bool ended = false;    // the first gzip member is complete and sound
    bool damaged = false;  // the stream broke off or failed its checks

    ~Inflater()
    {
        if (initialised)
            inflateEnd(&stream);
    }
};

FitsByteStream::FitsByteStream(const char* path)
{
    file_.reset(std::fopen(path, "rb"));
    struct stat info {};
    if (!file_ || fstat(fileno(file_.get()), &info) != 0 || !S_ISREG(info.st_mode))
        return;
    fileSize_ = static_cast<uint64_t>(info.st_size);

    unsigned char magic[2] = {};
    const bool hasMagic = std::fread(magic, 1, 2, file_.get()) == 2;
    kind_ = Kind::plain;
    if (hasMagic) {
        for (const auto& other : otherMagics)
            if (std::memcmp(magic, other, 2) == 0)
                kind_ = Kind::otherCompression;
        if (std::memcmp(magic, gzipMagic, 2) == 0)
            kind_ = Kind::gzip;
    }
    if (kind_ == Kind::gzip && fileSize_ >= 4) {
        unsigned char trailer[4] = {};
        if (std::fseek(file_.get(), -4, SEEK_END) == 0 && std::fread(trailer, 1, 4, file_.get()) == 4)
            trailerSize_ = uint32_t{trailer[0]} | uint32_t{trailer[1]} << 8 | uint32_t{trailer[2]} << 16 |
                           uint32_t{trailer[3]} << 24;
    }
    std::rewind(file_.get());
    if (kind_ == Kind::gzip) {
        inflater_ = std::make_unique<Inflater>();
        inflater_->initialised = inflateInit2(&inflater_->stream, 15 + 16) == Z_OK;
        inflater_->damaged = !inflater_->initialised;
    }
}

FitsByteStream::~FitsByteStream() = default;

size_t FitsByteStream::read(uint8_t* destination, size_t count)
{
    size_t arrived = 0;
    if (kind_ == Kind::plain) {
        arrived = std::fread(destination, 1, count, file_.get());
    } else if (kind_ == Kind::gzip) {
        // zlib counts in 32 bits.
        while (arrived < count) {
            const size_t step = count - arrived < chunkSize ? count - arrived : chunkSize;
            const size_t got = readInflated(destination + arrived, step);
            arrived += got;
            if (got < step)
                break;
        }
    }
    position_ += arrived;
    return arrived;
}

size_t FitsByteStream::readInflated(uint8_t* destination, size_t count)
{
    Inflater& inflater = *inflater_;
    z_stream& stream = inflater.stream;
    stream.next_out = destination;
    stream.avail_out = static_cast<uInt>(count);
    while (stream.avail_out > 0 && !inflater.ended && !inflater.damaged) {
        if (stream.avail_in == 0) {
            const size_t got = std::fread(inflater.input.data(), 1, inflater.input.size(), file_.get());
            if (got == 0) {
                inflater.damaged = true;
                break;
            }
            stream.next_in = inflater.input.data();
            stream.avail_in = static_cast<uInt>(got);
        }
        // zlib checks the member's CRC and its length against the trailer.
        const int answer = inflate(&stream, Z_NO_FLUSH);
        if (answer == Z_STREAM_END)
            inflater.ended = true;
        else if (answer != Z_OK)
            inflater.damaged = true;
    }
    return count - stream.avail_out;
}

bool FitsByteStream::skip(uint64_t count)
{
    if (kind_ == Kind::plain) {
        // Seeking past the end succeeds, so the size decides.
        if (count > fileSize_ - position_ ||
            fseeko(file_.get(), static_cast<off_t>(position_ + count), SEEK_SET) != 0)
            return false;
        position_ += count;
        return true;
    }
    std::vector<uint8_t> scratch(chunkSize);
    while (count > 0) {
        const size_t step = count < chunkSize ? static_cast<size_t>(count) : chunkSize;
        if (read(scratch.data(), step) != step)
            return false;
        count -= step;
    }
    return true;
}

bool FitsByteStream::sizeClaimHolds()
{
    if (kind_ != Kind::gzip)
        return true;
    std::vector<uint8_t> scratch(chunkSize);
    while (read(scratch.data(), scratch.size()) == scratch.size()) {
    }
    if (!inflater_->ended)
        return false;
    uint64_t claim = trailerSize_;
    if (sizeof(size_t) > 4 && fileSize_ > trailerAdjustmentThreshold)
        while (claim < fileSize_)
            claim += gzipSizeModulus;
    return claim == position_;
}
