// Files beyond 2 GiB on 32-bit Linux: 64-bit sizes and offsets in the
// stdio and stat calls below. Defined before any header can fix them.
#define _FILE_OFFSET_BITS 64

#include "FitsByteStream.h"

#include <zlib.h>

#include <sys/stat.h>

#include <cstring>
#include <vector>

#include "ByteChunks.h"

namespace {

constexpr size_t chunkSize = 65536;
// The magic numbers by which CFITSIO takes a file for compressed. Only gzip
// is let through: the others would reach decoders of CFITSIO's own.
constexpr unsigned char gzipMagic[2] = {0x1f, 0x8b};
constexpr unsigned char otherMagics[][2] = {
    {'P', 'K'}, {0x1f, 0x1e}, {0x1f, 0x9d}, {0x1f, 0xa0}, {'B', 'Z'},
};

}  // namespace

// Lives across reads: input left over from one call stays in the buffer, with next_in pointing
// into it, for the next call.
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
    // Returning here leaves the kind unreadable, so read() delivers nothing.
    if (!file_ || fstat(fileno(file_.get()), &info) != 0 || !S_ISREG(info.st_mode))
        return;
    fileSize_ = static_cast<uint64_t>(info.st_size);

    unsigned char magic[2] = {};
    // A file shorter than two bytes stays plain.
    const bool hasMagic = std::fread(magic, 1, 2, file_.get()) == 2;
    kind_ = Kind::plain;
    if (hasMagic) {
        for (const auto& other : otherMagics)
            if (std::memcmp(magic, other, 2) == 0)
                kind_ = Kind::otherCompression;
        if (std::memcmp(magic, gzipMagic, 2) == 0)
            kind_ = Kind::gzip;
    }
    // Puts the handle back at 0, where filePosition_ already says it is, and lets zlib see the
    // gzip header from its first byte.
    std::rewind(file_.get());
    if (kind_ == Kind::gzip) {
        inflater_ = std::make_unique<Inflater>();
        // zlib checks the member's CRC and its length against the trailer.
        inflater_->initialised = inflateInit2(&inflater_->stream, 15 + 16) == Z_OK;
        // Marked as damaged, a stream that failed to initialise never reaches inflate().
        inflater_->damaged = !inflater_->initialised;
    }
}

FitsByteStream::~FitsByteStream() = default;

bool FitsByteStream::seekFile(uint64_t offset)
{
    // Stream reads and readFileAt() share one handle, so filePosition_ must follow every plain
    // read; a seek is made only when the two differ.
    if (offset == filePosition_)
        return true;
    if (fseeko(file_.get(), static_cast<off_t>(offset), SEEK_SET) != 0)
        return false;
    filePosition_ = offset;
    return true;
}

size_t FitsByteStream::read(uint8_t* destination, size_t count)
{
    size_t arrived = 0;
    if (kind_ == Kind::plain) {
        if (seekFile(position_)) {
            arrived = std::fread(destination, 1, count, file_.get());
            filePosition_ += arrived;
        }
    } else if (kind_ == Kind::gzip) {
        // zlib counts in 32 bits.
        while (arrived < count) {
            // A request for 150000 bytes goes in steps of 65536, 65536 and 18928.
            const size_t step = count - arrived < chunkSize ? count - arrived : chunkSize;
            const size_t got = readInflated(destination + arrived, step);
            arrived += got;
            if (got < step)
                break;
        }
    }
    position_ += arrived;
    // Only the bytes that arrived are kept, even when the read fell short.
    if (sink_ != nullptr)
        sink_->append(destination, arrived);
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
            // The file ran out before the gzip member ended, so it counts as damaged, not as a
            // normal end.
            if (got == 0) {
                inflater.damaged = true;
                break;
            }
            stream.next_in = inflater.input.data();
            stream.avail_in = static_cast<uInt>(got);
        }
        // Z_STREAM_END comes once the trailer has matched, and nothing after that member is
        // inflated.
        const int answer = inflate(&stream, Z_NO_FLUSH);
        if (answer == Z_STREAM_END)
            inflater.ended = true;
        else if (answer != Z_OK)
            inflater.damaged = true;
    }
    // Bytes inflated before an end or damage still count as delivered.
    return count - stream.avail_out;
}

uint64_t FitsByteStream::skipUpTo(uint64_t count)
{
    // Only position_ moves; the next read() seeks there. With fileSize_ 5760 and position_ 2880, a
    // skip of 5000 passes 2880.
    if (kind_ == Kind::plain && sink_ == nullptr) {
        const uint64_t there = count < fileSize_ - position_ ? count : fileSize_ - position_;
        position_ += there;
        return there;
    }
    // Compressed data must be inflated to be passed over, and a sink needs the bytes themselves,
    // so both go through read().
    std::vector<uint8_t> scratch(chunkSize);
    uint64_t passed = 0;
    while (passed < count) {
        const size_t step = count - passed < chunkSize ? static_cast<size_t>(count - passed) : chunkSize;
        const size_t got = read(scratch.data(), step);
        passed += got;
        if (got < step)
            break;
    }
    return passed;
}

bool FitsByteStream::endsHere()
{
    if (kind_ != Kind::gzip)
        return true;
    uint8_t next = 0;
    // The last data byte can arrive before zlib has read the trailer. Asking for one more byte
    // drives it through that check; damage also yields no byte, hence the test of ended. A byte
    // that does arrive is consumed.
    return read(&next, 1) == 0 && inflater_->ended;
}

bool FitsByteStream::readFileAt(uint64_t offset, uint8_t* destination, size_t count)
{
    // Leaves position_ alone, so the stream goes on from where it was. The bounds are those of the
    // size taken at opening.
    if (kind_ != Kind::plain || offset > fileSize_ || count > fileSize_ - offset || !seekFile(offset))
        return false;
    const size_t got = std::fread(destination, 1, count, file_.get());
    // Counted even when short, to keep filePosition_ true for the next seek.
    filePosition_ += got;
    return got == count;
}
