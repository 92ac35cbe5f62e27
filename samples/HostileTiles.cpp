#include "HostileTiles.h"

#include <zlib.h>

#include <cstring>
#include <stdexcept>

#include "FileBytes.h"
#include "FitsHandle.h"
#include "TileTable.h"

namespace samples {
namespace {

constexpr size_t cardLength = 80;
constexpr int gzipWindowBits = 15 + 16;

// A FITS integer value field, right-justified in columns 11 to 30.
std::string integerField(long long value)
{
    const std::string digits = std::to_string(value);
    return std::string(20 - digits.size(), ' ') + digits;
}

// Puts cards before the END card of HDU 2, in the room its last block has.
void insertCards(const std::string& path, Bytes& bytes, const std::vector<std::string>& cards)
{
    FitsHandle file = FitsHandle::openReadOnly(path);
    int status = 0;
    int type = 0;
    fits_movabs_hdu(file.get(), 2, &type, &status);
    LONGLONG headStart = 0, dataStart = 0, dataEnd = 0;
    fits_get_hduaddrll(file.get(), &headStart, &dataStart, &dataEnd, &status);
    file.check(status, "locating the compressed image's header");
    size_t end = static_cast<size_t>(headStart);
    while (std::memcmp(&bytes.at(end), "END     ", 8) != 0)
        end += cardLength;
    if (end + (cards.size() + 1) * cardLength > static_cast<size_t>(dataStart))
        throw std::runtime_error("no room for more cards in " + path);
    std::memmove(&bytes[end + cards.size() * cardLength], &bytes[end], cardLength);
    for (const std::string& card : cards) {
        std::string padded = card;
        padded.resize(cardLength, ' ');
        std::memcpy(&bytes[end], padded.data(), cardLength);
        end += cardLength;
    }
}

Bytes gzipped(const Bytes& data)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, gzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("cannot start deflating");
    Bytes out(deflateBound(&stream, static_cast<uLong>(data.size())));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int answer = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (answer != Z_STREAM_END)
        throw std::runtime_error("cannot deflate");
    return out;
}

void writeZeroWidthDescriptor(const std::string& path)
{
    writeDescriptorFormat(path, "0PB");
}

void writeShortHcompress(const std::string& path)
{
    writeCutHcompress(path, hcompressHeaderLength);
}

// Leaves the first tile's descriptor only its first length bytes.
void cutFirstTile(const std::string& path, long long length)
{
    const TileTable table = tileTable(path);
    Bytes bytes = readFileBytes(path);
    putBigEndian32(bytes, descriptorAt(table, 0), static_cast<std::uint32_t>(length));
    writeFileBytes(path, bytes);
}

void writeHalfHcompress(const std::string& path)
{
    writeCompressedRamp(path, Compression::Hcompress);
    cutFirstTile(path, firstTileBytes(path).length / 2);
}

void writeWithCards(const std::string& path, const std::vector<std::string>& cards)
{
    writeTileCompressed(path);
    Bytes bytes = readFileBytes(path);
    insertCards(path, bytes, cards);
    writeFileBytes(path, bytes);
}

void writeUnquantizedRice(const std::string& path)
{
    writeWithCards(path, {"ZQUANTIZ= 'NONE    '"});
}

void writeScaledTiles(const std::string& path)
{
    writeWithCards(path, {"TSCAL1  =                   -1", "TZERO1  =                  255"});
}

void writeDescriptorPastHeap(const std::string& path)
{
    writeTileCompressed(path);
    const TileTable table = tileTable(path);
    Bytes bytes = readFileBytes(path);
    const long long length = tileBytes(table, bytes, 0).length;
    putBigEndian32(bytes, descriptorAt(table, 0) + 4, static_cast<std::uint32_t>(table.heapBytes - length + 1));
    writeFileBytes(path, bytes);
}

void writeHugeTile(const std::string& path)
{
    writeTileCompressed(path);
    Bytes bytes = readFileBytes(path);
    replaceCardValue(bytes, "ZTILE1", integerField(2147483647));
    writeFileBytes(path, bytes);
}

void writeGzipDoubles(const std::string& path)
{
    writeInflatedGzip(path, 8);
}

}  // namespace

void writeCompressedRamp(const std::string& path, Compression compression)
{
    ImageOptions options;
    options.compression = compression;
    writeImage(path, 16, {rampWidth, rampHeight}, rampValues(rampWidth, rampHeight), options);
}

void writeDescriptorFormat(const std::string& path, const std::string& format)
{
    writeTileCompressed(path);
    const TileTable table = tileTable(path);
    // CFITSIO's width: the count before P or Q (1 when there is none) times
    // 8 bytes for P, 16 for Q.
    const size_t type = format.find_first_of("PQ");
    const long long count = type == 0 ? 1 : std::stoll(format.substr(0, type));
    const long long width = count * (format[type] == 'P' ? 8 : 16);
    const long long dataBytes = table.rowBytes * table.rows + table.heapBytes;
    if (width * table.rows > dataBytes)
        throw std::runtime_error("a table of " + format + " columns does not fit the data of " + path);
    Bytes bytes = readFileBytes(path);
    replaceCardValue(bytes, "TFORM1", "'" + format + "'");
    replaceCardValue(bytes, "NAXIS1", integerField(width));
    replaceCardValue(bytes, "PCOUNT", integerField(dataBytes - width * table.rows));
    writeFileBytes(path, bytes);
}

void writeCutHcompress(const std::string& path, long long length)
{
    writeCompressedRamp(path, Compression::Hcompress);
    cutFirstTile(path, length);
}

void writeInflatedGzip(const std::string& path, int bytesPerPixel)
{
    writeCompressedRamp(path, Compression::Gzip);
    const TileTable table = tileTable(path);
    Bytes bytes = readFileBytes(path);
    const ByteRange tile = tileBytes(table, bytes, 0);
    const Bytes stream = gzipped(Bytes(static_cast<size_t>(rampWidth * bytesPerPixel), 0));
    if (static_cast<long long>(stream.size()) > tile.length)
        throw std::runtime_error("the gzip stream does not fit the first tile of " + path);
    std::memcpy(&bytes[static_cast<size_t>(tile.start)], stream.data(), stream.size());
    putBigEndian32(bytes, descriptorAt(table, 0), static_cast<std::uint32_t>(stream.size()));
    writeFileBytes(path, bytes);
}

const std::vector<SampleKind>& hostileTileKinds()
{
    static const std::vector<SampleKind> kinds = {
        {"zero-width-descriptor.fits", "tile descriptors in a column of no bytes (TFORM1 0PB)", writeZeroWidthDescriptor,
         true},
        {"short-hcompress.fits", "HCOMPRESS tile cut after its header", writeShortHcompress, true},
        {"cut-hcompress.fits", "HCOMPRESS tile cut in its body", writeHalfHcompress, true},
        {"unquantized-rice.fits", "16-bit Rice tiles that ZQUANTIZ 'NONE' makes read as doubles", writeUnquantizedRice,
         true},
        {"scaled-tiles.fits", "Rice tiles whose bytes TSCAL1 and TZERO1 invert", writeScaledTiles, true},
        {"descriptor-past-heap.fits", "tile descriptor reaching a byte past the heap", writeDescriptorPastHeap, true},
        {"huge-tile.fits", "ZTILE1 = 2147483647 on rows of 128 pixels", writeHugeTile, true},
        {"gzip-doubles.fits", "16-bit gzip tile inflating to 8 bytes a pixel", writeGzipDoubles, true},
    };
    return kinds;
}

}  // namespace samples
