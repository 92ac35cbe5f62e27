/*
 * Turns the FITS layout of HDU 2 into plain file offsets, so that compressed tiles can be found in
 * a raw copy of the file. tileTable reads the geometry through CFITSIO; descriptorAt and tileBytes
 * then need only that result and the bytes. The offsets count from the start of the file, so the
 * bytes passed in must be the whole file.
 */
#include "TileTable.h"

#include "FitsHandle.h"

namespace samples {

// Where the named column of the current binary table starts in its row.
long long columnOffset(const FitsHandle& file, const char* name)
{
    int status = 0;
    int column = 0;
    fits_get_colnum(file.get(), CASEINSEN, const_cast<char*>(name), &column, &status);
    long long offset = 0;
    for (int before = 1; before < column; ++before) {
        int typecode = 0;
        long repeat = 0, width = 0;
        fits_get_coltype(file.get(), before, &typecode, &repeat, &width, &status);
        // A negative type code marks a variable-length column, whose row holds just a descriptor,
        // counted as two 32-bit words. One of these and then a single double put the next column
        // at 8 + 1 * 8 = 16.
        offset += typecode < 0 ? 8 : repeat * width;
    }
    file.check(status, std::string("locating the column ") + name);
    return offset;
}

TileTable tileTable(const std::string& path)
{
    FitsHandle file = FitsHandle::openReadOnly(path);
    int status = 0;
    int type = 0;
    // The later calls read whichever HDU is current, so the move comes first. CFITSIO calls do
    // nothing once status is set, so one check covers the run.
    fits_movabs_hdu(file.get(), 2, &type, &status);
    LONGLONG headStart = 0, dataStart = 0, dataEnd = 0;
    fits_get_hduaddrll(file.get(), &headStart, &dataStart, &dataEnd, &status);
    LONGLONG rowBytes = 0, rows = 0, pcount = 0;
    fits_read_key(file.get(), TLONGLONG, "NAXIS1", &rowBytes, nullptr, &status);
    fits_read_key(file.get(), TLONGLONG, "NAXIS2", &rows, nullptr, &status);
    fits_read_key(file.get(), TLONGLONG, "PCOUNT", &pcount, nullptr, &status);
    file.check(status, "locating the compressed data");
    // The heap follows the table rows unless THEAP says otherwise (FITS standard, 7.3.5).
    LONGLONG heapOffset = rowBytes * rows;
    // THEAP is optional: its absence must not fail the checked status, and leaves the default
    // above in place.
    int keyStatus = 0;
    fits_read_key(file.get(), TLONGLONG, "THEAP", &heapOffset, nullptr, &keyStatus);
    const long long descriptorOffset = columnOffset(file, "COMPRESSED_DATA");
    // PCOUNT counts any gap before the heap too. With 10 rows of 8 bytes, PCOUNT 500 and THEAP
    // 100, the heap has 80 + 500 - 100 = 480 bytes.
    return {dataStart, rowBytes, rows, dataStart + heapOffset, rowBytes * rows + pcount - heapOffset, descriptorOffset};
}

long long bigEndian32(const Bytes& bytes, long long at)
{
    const size_t i = static_cast<size_t>(at);
    return static_cast<long long>(static_cast<std::uint32_t>(bytes.at(i)) << 24 | static_cast<std::uint32_t>(bytes.at(i + 1)) << 16 |
                                  static_cast<std::uint32_t>(bytes.at(i + 2)) << 8 | bytes.at(i + 3));
}

void putBigEndian32(Bytes& bytes, long long at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.at(static_cast<size_t>(at + i)) = static_cast<unsigned char>(value >> (24 - 8 * i));
}

long long descriptorAt(const TileTable& table, long long row)
{
    return table.rowsStart + row * table.rowBytes + table.descriptorOffset;
}

ByteRange tileBytes(const TileTable& table, const Bytes& bytes, long long row)
{
    const long long descriptor = descriptorAt(table, row);
    // A descriptor holds the length first and the heap offset second, the reverse of ByteRange:
    // words 120 and 3000 with the heap at 8640 give start 11640, length 120.
    return {table.heapStart + bigEndian32(bytes, descriptor + 4), bigEndian32(bytes, descriptor)};
}

ByteRange firstTileBytes(const std::string& path)
{
    return tileBytes(tileTable(path), readFileBytes(path), 0);
}

}  // namespace samples
