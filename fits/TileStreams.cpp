#include "TileStreams.h"

#include <zlib.h>

#include <vector>

namespace {

// Reads bits most significant first and counts them; a read beyond the
// last byte fails.
class BitReader {
public:
    BitReader(const uint8_t* bytes, uint64_t count) : bytes_(bytes), bits_(count * 8) {}

    bool take(uint64_t count, uint32_t& value)
    {
        value = 0;
        if (count > bits_ - position_)
            return false;
        for (uint64_t i = 0; i < count; ++i, ++position_)
            value = value << 1 | ((bytes_[position_ / 8] >> (7 - position_ % 8)) & 1u);
        return true;
    }
    bool pass(uint64_t count)
    {
        if (count > bits_ - position_)
            return false;
        position_ += count;
        return true;
    }
    // Passes the zero bits before the next one bit, and that one.
    bool passUnary()
    {
        while (position_ < bits_) {
            const bool one = (bytes_[position_ / 8] >> (7 - position_ % 8)) & 1u;
            ++position_;
            if (one)
                return true;
        }
        return false;
    }

private:
    const uint8_t* bytes_;
    uint64_t bits_;
    uint64_t position_ = 0;
};

struct RiceCoding {
    int fsBits;      // bits of each block's code
    int fsMax;       // the code of a block of pixels written out in full
    int pixelBits;   // bits of one such pixel
    int firstBytes;  // the first pixel, written out before the codes
};

RiceCoding riceCoding(int32_t bytePix)
{
    if (bytePix == 1)
        return {3, 6, 8, 1};
    if (bytePix == 2)
        return {4, 14, 16, 2};
    return {5, 25, 32, 4};
}

int16_t plioElement(const uint8_t* bytes, bool wordElements, uint64_t index)
{
    if (!wordElements)
        return bytes[index];
    return static_cast<int16_t>(bytes[2 * index] << 8 | bytes[2 * index + 1]);
}

constexpr uint8_t hcompressMagic[2] = {0xdd, 0x99};
// Magic, the two sides, the scale, the sum of all pixels, three bit-plane counts.
constexpr uint64_t hcompressHeaderBytes = 2 + 4 + 4 + 4 + 8 + 3;
constexpr int64_t largestPixelBytes = 8;
constexpr int gzipWindowBits = 15 + 16;

int32_t bigEndian32(const uint8_t* bytes)
{
    return static_cast<int32_t>(uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 |
                                uint32_t{bytes[3]});
}

}  // namespace

bool riceTileFits(const uint8_t* bytes, uint64_t count, int64_t pixels, const RiceParameters& parameters)
{
    const RiceCoding coding = riceCoding(parameters.bytePix);
    // CFITSIO takes the first pixel and the byte after it before it decodes
    // anything, and later bytes as it needs their bits.
    if (parameters.blockSize < 1 || count < static_cast<uint64_t>(coding.firstBytes) + 1)
        return false;
    BitReader reader(bytes + coding.firstBytes, count - static_cast<uint64_t>(coding.firstBytes));
    for (int64_t pixel = 0; pixel < pixels;) {
        const int64_t blockPixels = pixels - pixel < parameters.blockSize ? pixels - pixel : parameters.blockSize;
        uint32_t code = 0;
        if (!reader.take(static_cast<uint64_t>(coding.fsBits), code))
            return false;
        const int fs = static_cast<int>(code) - 1;
        if (fs == coding.fsMax) {
            if (!reader.pass(static_cast<uint64_t>(blockPixels) * static_cast<uint64_t>(coding.pixelBits)))
                return false;
        } else if (fs >= 0) {
            for (int64_t i = 0; i < blockPixels; ++i)
                if (!reader.passUnary() || !reader.pass(static_cast<uint64_t>(fs)))
                    return false;
        }
        pixel += blockPixels;
    }
    return true;
}

bool plioTileFits(const uint8_t* bytes, uint64_t count, bool wordElements, int64_t pixels)
{
    // The list's header: its length in the third word, or, when that is
    // not positive, in the fourth and fifth with the header's own length
    // in the second.
    if (count < 3)
        return false;
    int64_t length = plioElement(bytes, wordElements, 2);
    int64_t first = 4;
    if (length <= 0) {
        if (count < 5)
            return false;
        length = int64_t{plioElement(bytes, wordElements, 4)} * 32768 + plioElement(bytes, wordElements, 3);
        first = int64_t{plioElement(bytes, wordElements, 1)} + 1;
    }
    // An empty list leaves CFITSIO's pixels unwritten.
    if (length <= 0 || static_cast<uint64_t>(length) > count || first < 4)
        return false;
    // Positions count from 1, as the line list does.
    int64_t x = 1;
    for (int64_t position = first; position <= length && x <= pixels; ++position) {
        const int16_t word = plioElement(bytes, wordElements, static_cast<uint64_t>(position - 1));
        const int opcode = word / 4096;
        const int data = word & 4095;
        switch (opcode) {
        case 0:
        case 4:
        case 5:
            x += data;
            break;
        case 1:
            // The high bits of a new pixel value follow in the next word.
            if (static_cast<uint64_t>(position) + 1 > count)
                return false;
            ++position;
            break;
        case 6:
        case 7:
            ++x;
            break;
        default:
            break;
        }
    }
    return true;
}

bool hcompressTileFits(const uint8_t* bytes, uint64_t count, int64_t pixels)
{
    if (count < hcompressHeaderBytes || bytes[0] != hcompressMagic[0] || bytes[1] != hcompressMagic[1])
        return false;
    const int64_t sideX = bigEndian32(bytes + 2);
    const int64_t sideY = bigEndian32(bytes + 6);
    return sideX >= 1 && sideY >= 1 && sideX * sideY == pixels;
}

bool gzipTileFits(const uint8_t* bytes, uint64_t count, int64_t pixels)
{
    const uint64_t limit = static_cast<uint64_t>(pixels) * largestPixelBytes;
    if (count > UINT32_MAX)
        return false;
    z_stream stream{};
    if (inflateInit2(&stream, gzipWindowBits) != Z_OK)
        return false;
    std::vector<uint8_t> scratch(65536);
    stream.next_in = const_cast<Bytef*>(bytes);
    stream.avail_in = static_cast<uInt>(count);
    int answer = Z_OK;
    while (answer == Z_OK && stream.total_out <= limit) {
        stream.next_out = scratch.data();
        stream.avail_out = static_cast<uInt>(scratch.size());
        answer = inflate(&stream, Z_NO_FLUSH);
    }
    const bool fits = answer == Z_STREAM_END && stream.total_out <= limit;
    inflateEnd(&stream);
    return fits;
}
