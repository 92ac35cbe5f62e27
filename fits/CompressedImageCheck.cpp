#include "CompressedImageCheck.h"

#include <algorithm>
#include <string>
#include <vector>

#include "StructureRules.h"
#include "TileStreams.h"

namespace {

using Value = HeaderCards::Value;

constexpr int64_t largestCompressedAxisCount = 6;  // CFITSIO's MAX_COMPRESS_DIM
// The random sequence behind dithered quantization has this many entries,
// and CFITSIO indexes it with the seed unchecked.
constexpr int64_t firstDitherSeed = 1;
constexpr int64_t lastDitherSeed = 10000;
// Rice packs an image at most about 200:1 and deflate at most 1032:1;
// PLIO and HCOMPRESS code a flat tile in a few bytes whatever its size.
// A compressed image larger than this many times its heap is taken for a
// file that means to make its reader allocate.
constexpr int64_t largestCompressionRatio = 4096;
// CFITSIO allocates a buffer of the tile's declared size for every read,
// however far the tile reaches beyond the image. A tile larger than the
// image may hold as many pixels as the image, or this many (2048 x 2048)
// when that is more.
constexpr int64_t largestTileBeyondImage = int64_t{1} << 22;
// A decoded pixel takes at most the 8 bytes of a double.
constexpr int64_t largestDecodedBytes = 8;

// Reads count bytes onto the end of bytes, growing them only as the stream
// delivers, so a size that a header merely claims is never reserved.
bool readExactly(FitsByteStream& stream, uint64_t count, std::vector<uint8_t>& bytes)
{
    constexpr uint64_t step = uint64_t{1} << 20;
    while (count > 0) {
        const size_t part = static_cast<size_t>(count < step ? count : step);
        const size_t old = bytes.size();
        bytes.resize(old + part);
        if (stream.read(bytes.data() + old, part) != part)
            return false;
        count -= part;
    }
    return true;
}

// One binary-table column: its offset in the row, and for a descriptor
// column the width of the descriptor and the element type it points to.
struct Column {
    int64_t offset = 0;
    int64_t width = 0;
    int descriptorBytes = 0;  // 8 for P, 16 for Q, 0 for a fixed column
    char elementType = 0;
    int64_t elementBytes = 0;
};

int64_t typeBytes(char type)
{
    switch (type) {
    case 'L': case 'B': case 'A': return 1;
    case 'I': return 2;
    case 'J': case 'E': return 4;
    case 'K': case 'D': case 'C': return 8;
    case 'M': return 16;
    default: return 0;
    }
}

// Parses a binary-table format "rT" or "Pt(max)"; false for anything else.
bool parseColumnFormat(const std::string& format, Column& column)
{
    size_t i = 0;
    int64_t repeat = 0;
    bool digits = false;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        repeat = repeat * 10 + (format[i++] - '0');
        digits = true;
        if (repeat > largestAxis)
            return false;
    }
    if (!digits)
        repeat = 1;
    if (i >= format.size())
        return false;
    const char type = format[i++];
    if (type == 'P' || type == 'Q') {
        // CFITSIO reads one descriptor where the column starts, and takes it
        // for 4-byte words only when P is the format's first or second
        // character. A column of one descriptor, spelt with no count or with
        // 1, is the only one that holds exactly what it reads.
        if (!(i == 1 || (i == 2 && format[0] == '1')) || i >= format.size() || typeBytes(format[i]) == 0)
            return false;
        column.descriptorBytes = type == 'P' ? 8 : 16;
        column.elementType = format[i];
        column.elementBytes = typeBytes(format[i]);
        column.width = column.descriptorBytes;
        return true;
    }
    if (type == 'X') {
        column.width = (repeat + 7) / 8;
        return true;
    }
    if (typeBytes(type) == 0)
        return false;
    column.width = repeat * typeBytes(type);
    return true;
}

int64_t bigEndian(const uint8_t* bytes, int count)
{
    uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return count == 4 ? static_cast<int32_t>(static_cast<uint32_t>(value)) : static_cast<int64_t>(value);
}

enum class Algorithm { rice, gzip, plio, hcompress };

struct CompressedImage {
    int64_t bitpix = 0;
    int64_t axes = 0;
    int64_t sides[largestCompressedAxisCount] = {};
    int64_t tile[largestCompressedAxisCount] = {};
    int64_t tilesAlong[largestCompressedAxisCount] = {};
    Algorithm algorithm = Algorithm::rice;
    RiceParameters rice{32, 4};
    // CFITSIO takes the tiles for lossless floating-point samples, not
    // quantized integers.
    bool unquantized = false;

    // The pixels of the tile in one table row, edge tiles and tiles larger
    // than the image being cut to the image, as CFITSIO decodes them.
    int64_t tilePixels(int64_t row) const
    {
        int64_t pixels = 1;
        for (int64_t axis = 0; axis < axes; ++axis) {
            const int64_t index = row % tilesAlong[axis];
            row /= tilesAlong[axis];
            pixels *= std::min(tile[axis], sides[axis] - index * tile[axis]);
        }
        return pixels;
    }
};

bool readAlgorithm(const HeaderCards& cards, CompressedImage& image)
{
    std::string name;
    if (cards.text("ZCMPTYPE", name) != Value::valid)
        return false;
    name = upper(name);
    if (name == "RICE_1" || name == "RICE_ONE")
        image.algorithm = Algorithm::rice;
    else if (name == "GZIP_1" || name == "GZIP_2")
        image.algorithm = Algorithm::gzip;
    else if (name == "PLIO_1")
        image.algorithm = Algorithm::plio;
    else if (name == "HCOMPRESS_1")
        image.algorithm = Algorithm::hcompress;
    else
        return false;
    if (!familyHolds(cards, "ZVAL", [&](const std::string& keyword) { return cards.number(keyword) == Value::valid; }) ||
        !familyHolds(cards, "ZNAME", [&](const std::string& keyword) { return textHolds(cards, keyword); }))
        return false;
    if (image.algorithm != Algorithm::rice)
        return true;

    // CFITSIO's reading of the Rice parameters, old conventions included.
    int64_t blockSize = 0;
    int64_t bytePix = 4;
    if (!requiredInteger(cards, "ZVAL1", INT32_MIN, INT32_MAX, blockSize))
        return false;
    std::string secondName;
    const bool oldFormat = cards.text("ZNAME2", secondName) == Value::valid && upper(secondName) == "NOISEBIT";
    if (!oldFormat && !optionalInteger(cards, "ZVAL2", INT32_MIN, INT32_MAX, bytePix))
        return false;
    if (blockSize < 16 && bytePix > 8)
        std::swap(blockSize, bytePix);
    if (blockSize < 1 || !(bytePix == 1 || bytePix == 2 || bytePix == 4 || bytePix == 8))
        return false;
    image.rice = {static_cast<int32_t>(blockSize), static_cast<int32_t>(bytePix)};
    return true;
}

// The image keywords of a tile-compressed HDU, and the tiling that must
// match the table's rows.
bool readCompressedImage(const HeaderCards& cards, int64_t rows, CompressedImage& image, int64_t& imageBytes)
{
    int64_t ignored = 0;
    if (!requiredInteger(cards, "ZBITPIX", -64, 64, image.bitpix) || !isSampleBitpix(image.bitpix) ||
        !requiredInteger(cards, "ZNAXIS", 1, largestCompressedAxisCount, image.axes) ||
        !optionalInteger(cards, "ZDITHER0", firstDitherSeed, lastDitherSeed, ignored) ||
        !optionalInteger(cards, "ZBLANK", INT32_MIN, INT32_MAX, ignored) || !textHolds(cards, "ZQUANTIZ") ||
        !readAlgorithm(cards, image))
        return false;
    int64_t tiles = 1;
    int64_t tilePixels = 1;
    int64_t imagePixels = 1;
    for (int64_t axis = 0; axis < image.axes; ++axis) {
        const std::string number = std::to_string(axis + 1);
        int64_t& side = image.sides[axis];
        if (!requiredInteger(cards, "ZNAXIS" + number, 1, largestAxis, side))
            return false;
        // CFITSIO writes tiles larger than the image itself, and cuts them at its edge.
        image.tile[axis] = axis == 0 ? side : 1;
        if (!optionalInteger(cards, "ZTILE" + number, 1, largestAxis, image.tile[axis]))
            return false;
        image.tilesAlong[axis] = (side + image.tile[axis] - 1) / image.tile[axis];
        if (!multiply(tiles, image.tilesAlong[axis]) || !multiply(tilePixels, image.tile[axis]) ||
            !multiply(imagePixels, side))
            return false;
    }
    imageBytes = imagePixels;
    if (!multiply(imageBytes, image.bitpix < 0 ? -image.bitpix / 8 : image.bitpix / 8))
        return false;
    // Keywords of axes the image does not have are not read, but must still be numbers.
    const auto integerHolds = [&](const std::string& keyword) { return cards.integer(keyword, ignored) != Value::invalid; };
    return tiles == rows && tilePixels <= INT32_MAX && tilePixels <= std::max(imagePixels, largestTileBeyondImage) &&
           familyHolds(cards, "ZNAXIS", integerHolds) && familyHolds(cards, "ZTILE", integerHolds);
}

bool readColumns(const HeaderCards& cards, int64_t rowWidth, std::vector<Column>& columns,
                 std::vector<std::string>& names)
{
    int64_t fields = 0;
    if (!requiredInteger(cards, "TFIELDS", 0, largestFieldCount, fields))
        return false;
    int64_t offset = 0;
    for (int64_t field = 1; field <= fields; ++field) {
        const std::string number = std::to_string(field);
        std::string format;
        std::string name;
        Column column;
        if (cards.text("TFORM" + number, format) != Value::valid || !parseColumnFormat(format, column) ||
            cards.text("TTYPE" + number, name) == Value::invalid)
            return false;
        column.offset = offset;
        offset += column.width;
        columns.push_back(column);
        names.push_back(upper(name));
    }
    return offset == rowWidth;
}

// Where a column of the given name is, or -1; -2 when two columns share it.
int findColumn(const std::vector<std::string>& names, const char* name)
{
    int found = -1;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            found = found == -1 ? static_cast<int>(i) : -2;
    return found;
}

// Whether CFITSIO converts a tile decoded into samples of width bytes
// without reading past them or leaving its output unwritten: it reads the
// tile of an unquantized image as floats when it decoded into 4-byte
// integers and as doubles otherwise, and of other images it converts only
// tiles of 1, 2 or 4 bytes a sample.
bool convertsDecodedWidth(const CompressedImage& image, int64_t width)
{
    if (image.unquantized)
        return image.bitpix < 0 && width == -image.bitpix / 8;
    return width == 1 || width == 2 || width == 4;
}

// What CFITSIO does with the bytes of one descriptor.
enum class TileUse {
    none,        // nothing, or reads them as the tile's samples
    compressed,  // decodes them by the image's algorithm
    gzipped,     // inflates them into the tile's floats or doubles
};

// The bytes of one tile in the heap, as one descriptor gives them.
struct TileBytes {
    int64_t offset;
    int64_t length;
    int64_t elements;
    int64_t row;
    TileUse use;
};

bool tileFits(const CompressedImage& image, const Column& column, const TileBytes& tile, const uint8_t* bytes)
{
    const int64_t pixels = image.tilePixels(tile.row);
    const uint64_t count = static_cast<uint64_t>(tile.elements);
    uint64_t inflated = 0;
    if (tile.use == TileUse::gzipped) {
        // Into a buffer of exactly that size, which CFITSIO does not grow.
        if (image.bitpix > 0)
            return false;
        const uint64_t size = static_cast<uint64_t>(pixels * (-image.bitpix / 8));
        return gzipTileInflates(bytes, count, size, inflated) && inflated == size;
    }
    switch (image.algorithm) {
    case Algorithm::rice:
        return convertsDecodedWidth(image, image.rice.bytePix == 8 ? 4 : image.rice.bytePix) &&
               riceTileFits(bytes, count, pixels, image.rice);
    case Algorithm::plio:
        return convertsDecodedWidth(image, 4) && plioTileFits(bytes, count, column.elementType == 'I', pixels);
    case Algorithm::hcompress:
        // 8- and 16-bit images decode into ints, the others into 64-bit integers.
        return convertsDecodedWidth(image, 4) &&
               hcompressTileFits(bytes, count, pixels, image.bitpix == 8 || image.bitpix == 16 ? 32 : 64);
    case Algorithm::gzip:
        // CFITSIO grows its buffer as the tile inflates, and takes the
        // sample type from the size it reached.
        return gzipTileInflates(bytes, count, static_cast<uint64_t>(pixels * largestDecodedBytes), inflated) &&
               inflated % static_cast<uint64_t>(pixels) == 0 &&
               convertsDecodedWidth(image, static_cast<int64_t>(inflated / static_cast<uint64_t>(pixels)));
    }
    return false;
}

}  // namespace

StructureVerdict checkCompressedData(FitsByteStream& stream, const HeaderCards& cards, int64_t rowWidth, int64_t rows,
                                     int64_t pcount, int64_t dataBytes)
{
    using Verdict = StructureVerdict;
    CompressedImage image;
    int64_t imageBytes = 0;
    std::vector<Column> columns;
    std::vector<std::string> names;
    if (!readCompressedImage(cards, rows, image, imageBytes) || !readColumns(cards, rowWidth, columns, names))
        return Verdict::damaged;

    const int64_t tableBytes = rowWidth * rows;
    int64_t heapStart = tableBytes;
    if (!optionalInteger(cards, "THEAP", tableBytes, tableBytes + pcount, heapStart))
        return Verdict::damaged;
    const int64_t heapBytes = tableBytes + pcount - heapStart;
    if (imageBytes / largestCompressionRatio > heapBytes)
        return Verdict::damaged;

    const int compressedColumn = findColumn(names, "COMPRESSED_DATA");
    const int gzipColumn = findColumn(names, "GZIP_COMPRESSED_DATA");
    const int uncompressedColumn = findColumn(names, "UNCOMPRESSED_DATA");
    if (compressedColumn < 0 || gzipColumn == -2 || uncompressedColumn == -2)
        return Verdict::damaged;
    const Column& compressed = columns[static_cast<size_t>(compressedColumn)];
    const char compressedType = compressed.elementType;
    if (compressed.descriptorBytes == 0 ||
        !(compressedType == 'B' || (compressedType == 'I' && image.algorithm == Algorithm::plio)))
        return Verdict::damaged;
    if (gzipColumn >= 0 && (columns[static_cast<size_t>(gzipColumn)].descriptorBytes == 0 ||
                            columns[static_cast<size_t>(gzipColumn)].elementType != 'B'))
        return Verdict::damaged;
    if (uncompressedColumn >= 0 && columns[static_cast<size_t>(uncompressedColumn)].descriptorBytes == 0)
        return Verdict::damaged;
    // CFITSIO scales a column's elements by TSCALn and TZEROn before a decoder sees them.
    const auto scaled = [&](int index) {
        const std::string number = std::to_string(index + 1);
        return cards.has("TSCAL" + number) || cards.has("TZERO" + number);
    };
    if (scaled(compressedColumn) || (gzipColumn >= 0 && scaled(gzipColumn)))
        return Verdict::damaged;
    // Without quantization columns a floating-point image is taken for lossless, whatever ZQUANTIZ says.
    std::string quantization;
    image.unquantized =
        (image.bitpix < 0 && findColumn(names, "ZZERO") == -1 && findColumn(names, "ZSCALE") == -1) ||
        (cards.text("ZQUANTIZ", quantization) == Value::valid && quantization == "NONE");

    std::vector<uint8_t> table;
    if (!readExactly(stream, static_cast<uint64_t>(tableBytes), table))
        return Verdict::damaged;
    std::vector<TileBytes> tiles;
    for (int64_t row = 0; row < rows; ++row) {
        const int64_t pixels = image.tilePixels(row);
        int64_t compressedElements = 0;
        for (int index : {compressedColumn, uncompressedColumn, gzipColumn}) {
            if (index < 0)
                continue;
            const Column& column = columns[static_cast<size_t>(index)];
            const uint8_t* descriptor = table.data() + row * rowWidth + column.offset;
            const int half = column.descriptorBytes / 2;
            const int64_t elements = bigEndian(descriptor, half);
            const int64_t offset = bigEndian(descriptor + half, half);
            // CFITSIO hands a tile's length to its decoders as an int.
            if (elements < 0 || elements > INT32_MAX || offset < 0 || offset > heapBytes ||
                elements > (heapBytes - offset) / column.elementBytes)
                return Verdict::damaged;
            // A tile without compressed bytes comes from UNCOMPRESSED_DATA,
            // when the table has it, into a buffer of the tile's size; a
            // descriptor that gives no pixels there but points somewhere
            // leaves the buffer unwritten. With no descriptor at all CFITSIO
            // reports a missing tile.
            if (index == uncompressedColumn && (elements != 0 || (compressedElements == 0 && offset != 0)) &&
                elements != pixels)
                return Verdict::damaged;
            if (index == compressedColumn)
                compressedElements = elements;
            if (elements == 0)
                continue;
            TileUse use = TileUse::none;
            if (index == compressedColumn)
                use = TileUse::compressed;
            else if (index == gzipColumn && compressedElements == 0 && uncompressedColumn < 0)
                use = TileUse::gzipped;
            tiles.push_back({offset, elements * column.elementBytes, elements, row, use});
        }
    }

    // Each tile's bytes are its own, so the image cannot be larger than the
    // heap lets its tiles be; then each tile CFITSIO decodes is read in heap order.
    std::sort(tiles.begin(), tiles.end(), [](const TileBytes& a, const TileBytes& b) { return a.offset < b.offset; });
    if (!stream.skip(static_cast<uint64_t>(heapStart - tableBytes)))
        return Verdict::damaged;
    int64_t heapPosition = 0;
    std::vector<uint8_t> bytes;
    for (const TileBytes& tile : tiles) {
        if (tile.offset < heapPosition)
            return Verdict::damaged;
        bytes.clear();
        if (!stream.skip(static_cast<uint64_t>(tile.offset - heapPosition)) ||
            !readExactly(stream, static_cast<uint64_t>(tile.length), bytes))
            return Verdict::damaged;
        heapPosition = tile.offset + tile.length;
        if (tile.use != TileUse::none && !tileFits(image, compressed, tile, bytes.data()))
            return Verdict::damaged;
    }
    const int64_t rest = dataBytes - heapStart - heapPosition;
    return stream.skip(static_cast<uint64_t>(rest)) ? Verdict::sound : Verdict::damaged;
}
