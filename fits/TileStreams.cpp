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
    // Passes the bits left in the current byte.
    void align() { position_ = (position_ + 7) / 8 * 8; }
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
constexpr uint64_t hcompressPlaneCounts = 2 + 4 + 4 + 4 + 8;
constexpr uint32_t directPlane = 0x0;    // a bit plane written out, four pixels a nybble
constexpr uint32_t quadtreePlane = 0xf;  // a bit plane coded as a quadtree
constexpr int gzipWindowBits = 15 + 16;

int32_t bigEndian32(const uint8_t* bytes)
{
    return static_cast<int32_t>(uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 |
                                uint32_t{bytes[3]});
}

// log2 of n rounded up, for n >= 1: what qtree_decode works out in floating point.
int ceilingLog2(int64_t n)
{
    int log2 = 0;
    while ((int64_t{1} << log2) < n)
        ++log2;
    return log2;
}

// The pixels of an HCOMPRESS tile whose value the bit planes make non-zero,
// found by reading the planes as fits_hdecompress does: the tile's four
// quadrants one after another, each plane of a quadrant written directly or
// as a quadtree of 4-bit Huffman codes. The codes fill a scratch array of one
// code per 2 x 2 pixels, as the decoder's does.
class HcompressPlanes {
public:
    HcompressPlanes(BitReader& reader, int64_t sideX, int64_t sideY)
        : reader_(reader), rowLength_(sideY), nonZero_(static_cast<size_t>(sideX * sideY))
    {
    }

    // One quadrant of nqx rows and nqy columns that starts at pixel first.
    bool readQuadrant(int64_t first, int64_t nqx, int64_t nqy, int planes)
    {
        const int64_t codeRows = (nqx + 1) / 2;
        const int64_t codeColumns = (nqy + 1) / 2;
        const int log2 = ceilingLog2(nqx > nqy ? nqx : nqy);
        codes_.assign(static_cast<size_t>(codeRows * codeColumns), 0);
        for (int plane = planes - 1; plane >= 0; --plane) {
            uint32_t format = 0;
            if (!reader_.take(4, format))
                return false;
            if (format == directPlane) {
                for (uint8_t& code : codes_) {
                    uint32_t nybble = 0;
                    if (!reader_.take(4, nybble))
                        return false;
                    code = static_cast<uint8_t>(nybble);
                }
            } else if (format != quadtreePlane || !readQuadtree(nqx, nqy, log2)) {
                return false;
            }
            markPixels(first, nqx, nqy, codeColumns);
        }
        return true;
    }

    int64_t nonZeroCount() const
    {
        int64_t count = 0;
        for (const bool set : nonZero_)
            count += set ? 1 : 0;
        return count;
    }

private:
    // The expansions from one code to the quadrant's codes: each level's
    // side is the next one's halved and rounded up.
    bool readQuadtree(int64_t nqx, int64_t nqy, int log2)
    {
        if (!readHuffman(codes_[0]))
            return false;
        int64_t rows = 1;
        int64_t columns = 1;
        int64_t restX = nqx;
        int64_t restY = nqy;
        int64_t half = int64_t{1} << log2;
        for (int level = 1; level < log2; ++level) {
            half >>= 1;
            rows <<= 1;
            columns <<= 1;
            if (restX <= half)
                --rows;
            else
                restX -= half;
            if (restY <= half)
                --columns;
            else
                restY -= half;
            if (!expand(rows, columns))
                return false;
        }
        return true;
    }

    // Spreads each code over its 2 x 2 block of the next level, a bit a
    // pixel, then reads a new code for every pixel whose bit is set, from
    // the last to the first.
    bool expand(int64_t rows, int64_t columns)
    {
        const int64_t sourceColumns = (columns + 1) / 2;
        for (int64_t i = (rows + 1) / 2 - 1; i >= 0; --i)
            for (int64_t j = sourceColumns - 1; j >= 0; --j)
                codes_[static_cast<size_t>(2 * (columns * i + j))] = codes_[static_cast<size_t>(sourceColumns * i + j)];
        for (int64_t i = 0; i < rows; i += 2)
            for (int64_t j = 0; j < columns; j += 2) {
                const uint8_t code = codes_[static_cast<size_t>(columns * i + j)];
                for (int64_t di = 0; di < 2 && i + di < rows; ++di)
                    for (int64_t dj = 0; dj < 2 && j + dj < columns; ++dj)
                        codes_[static_cast<size_t>(columns * (i + di) + j + dj)] = (code >> (3 - 2 * di - dj)) & 1u;
            }
        for (int64_t i = rows * columns - 1; i >= 0; --i)
            if (codes_[static_cast<size_t>(i)] != 0 && !readHuffman(codes_[static_cast<size_t>(i)]))
                return false;
        return true;
    }

    // The decoder's fixed code of 3 to 6 bits for the values 0 to 15.
    bool readHuffman(uint8_t& value)
    {
        uint32_t code = 0;
        uint32_t bit = 0;
        if (!reader_.take(3, code))
            return false;
        if (code < 4) {
            value = static_cast<uint8_t>(1u << code);
            return true;
        }
        if (!reader_.take(1, bit))
            return false;
        code = code << 1 | bit;
        static constexpr uint8_t fourBits[] = {3, 5, 10, 12, 15};  // codes 8 to 12
        if (code < 13) {
            value = fourBits[code - 8];
            return true;
        }
        if (!reader_.take(1, bit))
            return false;
        code = code << 1 | bit;
        static constexpr uint8_t fiveBits[] = {6, 7, 9, 11, 13};  // codes 26 to 30
        if (code < 31) {
            value = fiveBits[code - 26];
            return true;
        }
        if (!reader_.take(1, bit))
            return false;
        value = (code << 1 | bit) == 62 ? 0 : 14;
        return true;
    }

    // The bits of the quadrant's codes, one code per 2 x 2 pixels.
    void markPixels(int64_t first, int64_t nqx, int64_t nqy, int64_t codeColumns)
    {
        for (int64_t i = 0; i < nqx; ++i)
            for (int64_t j = 0; j < nqy; ++j) {
                const uint8_t code = codes_[static_cast<size_t>(i / 2 * codeColumns + j / 2)];
                if ((code >> (3 - 2 * (i % 2) - j % 2)) & 1u)
                    nonZero_[static_cast<size_t>(first + i * rowLength_ + j)] = true;
            }
    }

    BitReader& reader_;
    int64_t rowLength_;
    std::vector<bool> nonZero_;
    std::vector<uint8_t> codes_;
};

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
        // CFITSIO finds the block's end in an int, which must not overflow.
        if (pixel > INT32_MAX - parameters.blockSize)
            return false;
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

bool hcompressTileFits(const uint8_t* bytes, uint64_t count, int64_t pixels, int valueBits)
{
    if (count < hcompressHeaderBytes || bytes[0] != hcompressMagic[0] || bytes[1] != hcompressMagic[1])
        return false;
    const int64_t sideX = bigEndian32(bytes + 2);
    const int64_t sideY = bigEndian32(bytes + 6);
    // CFITSIO writes no tile thinner than 4 pixels, and its decoder has no
    // room for the empty quadrants of a tile 1 pixel thin.
    if (sideX < 2 || sideY < 2 || sideX * sideY != pixels)
        return false;
    const uint8_t* planes = bytes + hcompressPlaneCounts;
    for (int quadrant = 0; quadrant < 3; ++quadrant)
        if (planes[quadrant] > valueBits)
            return false;

    // The quadrants as dodecode reads them, the second and third with the
    // same plane count, then a zero nybble that ends the planes.
    BitReader reader(bytes + hcompressHeaderBytes, count - hcompressHeaderBytes);
    HcompressPlanes tile(reader, sideX, sideY);
    const int64_t halfX = (sideX + 1) / 2;
    const int64_t halfY = (sideY + 1) / 2;
    uint32_t end = 0;
    if (!tile.readQuadrant(0, halfX, halfY, planes[0]) || !tile.readQuadrant(halfY, halfX, sideY / 2, planes[1]) ||
        !tile.readQuadrant(sideY * halfX, sideX / 2, halfY, planes[1]) ||
        !tile.readQuadrant(sideY * halfX + halfY, sideX / 2, sideY / 2, planes[2]) || !reader.take(4, end) ||
        end != 0)
        return false;
    // From the next whole byte on, a sign bit for each non-zero pixel.
    reader.align();
    return reader.pass(static_cast<uint64_t>(tile.nonZeroCount()));
}

bool gzipTileInflates(const uint8_t* bytes, uint64_t count, uint64_t limit, uint64_t& inflated)
{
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
    inflated = stream.total_out;
    inflateEnd(&stream);
    return answer == Z_STREAM_END && inflated <= limit;
}
