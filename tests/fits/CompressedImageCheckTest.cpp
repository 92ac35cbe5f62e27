// The compressed image's table and tiles as the structure check reads them:
// which layouts and tiles it refuses because CFITSIO would read them past
// a buffer or otherwise than their bytes say, and that what CFITSIO itself
// writes, tiles larger than the image among them, imports unchanged.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CheckedImage.h"
#include "FakeHost.h"
#include "FileBytes.h"
#include "FitsFixture.h"
#include "FitsImage.h"
#include "HostileTiles.h"
#include "SampleFiles.h"
#include "StructureCheck.h"
#include "TileTable.h"

namespace {

// Opens the file at path afresh for each call and hands it to the structure check, so a verdict
// depends on what is on disk at that moment and a test has to finish writing before it asks.
StructureVerdict verdictOf(const std::string& path)
{
    CheckedImage image(path.c_str());
    return checkStructure(image);
}

using samples::Compression;

// Small on purpose of the tile cases: a 100 x 100 tile exceeds both sides, 100 x 7 only the 40 of
// the width and 8 x 100 only the 30 of the height. Changing either size can turn those rows into
// ordinary tilings.
constexpr long width = 40;
constexpr long height = 30;

// Values that reach every byte of a 16- or 32-bit sample; PLIO codes values below 2^24 only.
std::vector<double> imageValues(int bitpix, Compression compression)
{
    // The remainder stays below the modulus, so an integer sample fits its type: up to 255 for 8
    // bits and 32767 for 16 bits, where PLIO needs no limit of its own because 32768 is already
    // below 2^24.
    const double modulus = bitpix == 8 ? 256.0
                           : bitpix == 16 ? 32768.0
                           : compression == Compression::Plio ? 16777216.0 : 2147483648.0;
    std::vector<double> values = samples::rampValues(width, height);
    // Integer images are scrambled by the factor 997: with 16 bits, 33 becomes 32901 and wraps to
    // 133. Float images get quarter steps that go below zero, so 2 becomes -99.5, which binary
    // floating point holds exactly and the test can compare for equality.
    for (double& value : values)
        value = bitpix < 0 ? value / 4.0 - 100.0 : std::fmod(value * 997.0, modulus);
    return values;
}

// The samples come from imageValues with the same bitpix and compression, so a caller gets the
// expected pixels by calling it again with those two arguments.
void writeCompressed(const std::string& path, int bitpix, Compression compression, std::vector<long> tile,
                     bool lossless = false)
{
    samples::ImageOptions options;
    options.compression = compression;
    options.tile = std::move(tile);
    options.lossless = lossless;
    samples::writeImage(path, bitpix, {width, height}, imageValues(bitpix, compression), options);
}

// Right-aligns the number in 20 characters, so 2048 becomes 16 blanks and four digits. The
// subtraction cannot wrap, as the longest long long, sign included, has exactly 20 characters.
std::string integerField(long long value)
{
    const std::string digits = std::to_string(value);
    return std::string(20 - digits.size(), ' ') + digits;
}

// One file that must pass the check and import exactly; what only labels a failure. An empty tile
// hands writeImage no tile size.
struct ValidFile {
    const char* what;
    int bitpix;
    Compression compression;
    std::vector<long> tile;
    bool lossless;
};

TEST(CompressedImageCheckTest, TilesCfitsioWritesBeyondTheImageImportUnchanged)
{
    const ValidFile files[] = {
        {"Rice", 16, Compression::Rice, {100, 100}, false},
        {"Rice, 8-bit, beyond the rows only", 8, Compression::Rice, {100, 7}, false},
        {"gzip", 32, Compression::Gzip, {100, 100}, false},
        {"PLIO", 16, Compression::Plio, {100, 100}, false},
        {"PLIO, 32-bit, beyond the columns only", 32, Compression::Plio, {8, 100}, false},
        {"HCOMPRESS", 16, Compression::Hcompress, {100, 100}, false},
        {"HCOMPRESS, 32-bit", 32, Compression::Hcompress, {100, 100}, false},
        {"HCOMPRESS, 8-bit, beyond the columns only", 8, Compression::Hcompress, {8, 100}, false},
        {"lossless float gzip", -32, Compression::Gzip, {}, true},
        {"lossless double gzip, beyond the rows only", -64, Compression::Gzip, {100, 7}, true},
    };
    TempDir dir;
    for (const ValidFile& file : files) {
        SCOPED_TRACE(file.what);
        const std::string path = dir.file("tiled.fits");
        writeCompressed(path, file.bitpix, file.compression, file.tile, file.lossless);
        // The check has to accept the file before the import is tried; a failed assertion ends the
        // whole test, so the remaining files are then not looked at.
        ASSERT_EQ(verdictOf(path), StructureVerdict::sound);

        FakeHost host;
        FitsImage image;
        ASSERT_TRUE(image.open(path.c_str(), &host));
        ASSERT_EQ(image.loadPlane(0, 1), 0);
        // Recomputed rather than read back, so the comparison does not rely on CFITSIO decoding
        // its own output.
        const std::vector<double> values = imageValues(file.bitpix, file.compression);
        std::vector<double> row(width);
        for (long y = 0; y < height; ++y) {
            // The second argument is the index of the row's first sample, 80 for row 2, and the
            // rows are compared in the order they were written, without a flip.
            image.convertRow(row.data(), y * width, static_cast<int32_t>(width));
            for (long x = 0; x < width; ++x)
                ASSERT_EQ(row[static_cast<size_t>(x)], values[static_cast<size_t>(y * width + x)]) << x << ", " << y;
        }
    }
}

// A file recipe and the verdict it must get. Sound verdicts occur too, to pin the limit from the
// accepted side.
struct HostileCase {
    std::string what;
    std::function<void(const std::string&)> write;
    StructureVerdict verdict;
};

TEST(CompressedImageCheckTest, TablesAndTilesCfitsioWouldReadAstrayAreRefused)
{
    using samples::Bytes;
    // The recipes are collected here and run only in the loop at the end, so their lambdas must
    // hold copies of the loop variables, not references.
    std::vector<HostileCase> cases;
    for (const samples::SampleKind& kind : samples::hostileTileKinds())
        cases.push_back({kind.fileName, kind.write, StructureVerdict::damaged});

    // One descriptor a column, spelt as CFITSIO reads it where the column starts.
    const std::pair<const char*, StructureVerdict> formats[] = {
        {"PB", StructureVerdict::sound},    {"1PB", StructureVerdict::sound},   {"0PB", StructureVerdict::damaged},
        {"0QB", StructureVerdict::damaged}, {"2PB", StructureVerdict::damaged}, {"01PB", StructureVerdict::damaged},
    };
    // The init capture copies the pointer, which stays valid because it points to a string
    // literal; C++17 does not let a lambda capture a structured binding by name alone.
    for (const auto& [format, verdict] : formats)
        cases.push_back({std::string("TFORM1 ") + format,
                         [format = format](const std::string& path) { samples::writeDescriptorFormat(path, format); },
                         verdict});

    // An HCOMPRESS tile is read to its last sign bit.
    const auto fullHcompressTile = [] {
        // The scratch directory serves only to measure the tile; nothing but its length leaves the
        // lambda.
        TempDir scratch;
        const std::string path = scratch.file("whole.fits");
        samples::writeCompressedRamp(path, Compression::Hcompress);
        return samples::firstTileBytes(path).length;
    }();
    // Cuts from the bare header to one byte short of the whole tile, all refused; the uncut tile
    // in the next case must pass, which puts the limit at exactly the last byte.
    for (const long long length : {samples::hcompressHeaderLength, samples::hcompressHeaderLength + 1,
                                   fullHcompressTile / 2, fullHcompressTile - 1})
        cases.push_back({"HCOMPRESS tile of " + std::to_string(length) + " bytes",
                         [length](const std::string& path) { samples::writeCutHcompress(path, length); },
                         StructureVerdict::damaged});
    cases.push_back({"whole HCOMPRESS tile",
                     [=](const std::string& path) { samples::writeCutHcompress(path, fullHcompressTile); },
                     StructureVerdict::sound});

    // A 16-bit gzip tile converts from bytes, shorts and ints only.
    for (const auto& [bytes, verdict] : {std::pair{1, StructureVerdict::sound}, std::pair{2, StructureVerdict::sound},
                                         std::pair{4, StructureVerdict::sound}, std::pair{3, StructureVerdict::damaged},
                                         std::pair{8, StructureVerdict::damaged}})
        cases.push_back({"gzip tile of " + std::to_string(bytes) + " bytes a pixel",
                         [bytes = bytes](const std::string& path) { samples::writeInflatedGzip(path, bytes); }, verdict});

    // CFITSIO allocates the declared tile for every read.
    const std::pair<long long, StructureVerdict> tileSides[] = {
        {2048, StructureVerdict::sound}, {2049, StructureVerdict::damaged}};
    // The limit lies between 2048 x 2048, or 4194304 pixels, and 2049 x 2048, or 4196352, although
    // the image itself has only 1200.
    for (const auto& [side, verdict] : tileSides)
        cases.push_back({"tile of " + std::to_string(side) + " x 2048 on 40 x 30",
                         [side = side](const std::string& path) {
                             // A valid file comes first, and then only its two tile cards are
                             // changed, so the compressed data still belongs to the tiling it was
                             // written with.
                             writeCompressed(path, 16, Compression::Rice, {100, 100});
                             Bytes bytes = samples::readFileBytes(path);
                             samples::replaceCardValue(bytes, "ZTILE1", integerField(side));
                             samples::replaceCardValue(bytes, "ZTILE2", integerField(2048));
                             samples::writeFileBytes(path, bytes);
                         },
                         verdict});

    TempDir dir;
    // Every case overwrites the same file, so writing must come before the verdict. EXPECT lets
    // the remaining cases run after a wrong verdict.
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("hostile.fits");
        c.write(path);
        EXPECT_EQ(verdictOf(path), c.verdict);
    }
}

}  // namespace
