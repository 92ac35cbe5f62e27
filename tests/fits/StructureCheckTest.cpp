// The module's reading of a file's structure before CFITSIO's: what every
// compression CFITSIO writes passes it unharmed, and which headers it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "CheckedImage.h"
#include "FakeHost.h"
#include "FitsFixture.h"
#include "FitsImage.h"
#include "SampleFiles.h"
#include "StructureCheck.h"

namespace {

// Builds a fresh CheckedImage for the call, which is gone again on return, so the tests can write
// the next file under the same name. The constructor's outcome is not looked at here: a path that
// cannot be opened has to come out of checkStructure as a verdict.
StructureVerdict verdictOf(const std::string& path)
{
    CheckedImage image(path.c_str());
    return checkStructure(image);
}

// One row of the table of encodings. The same three values go to the writer and into the trace of
// a failure.
struct Tiling {
    samples::Compression compression;
    int bitpix;
    std::vector<long> tile;  // empty: CFITSIO's default
};

// Lets SCOPED_TRACE name the tiling that failed. The compression is cast to int and shows as a
// number, and an empty tile, CFITSIO's default, leaves nothing after the word "tile".
std::ostream& operator<<(std::ostream& out, const Tiling& tiling)
{
    out << "compression " << static_cast<int>(tiling.compression) << ", BITPIX " << tiling.bitpix << ", tile";
    for (long side : tiling.tile)
        out << ' ' << side;
    return out;
}

// Goes through the whole import instead of verdictOf, so a file refused at opening or loading
// fails here just as a changed pixel does. The assertions are fatal: the first tiling that fails
// ends the test, and its trace tells which one it was.
TEST(StructureCheckTest, EveryLosslessTilingCfitsioWritesImportsUnchanged)
{
    using samples::Compression;
    // Sides that no tile divides, so edge tiles are cut; values of the
    // ramp reach every byte of a 16- or 32-bit sample.
    constexpr long width = 100;
    // With tiles of 32 by 32, for example, 100 columns leave a last tile of 4 and 70 rows a last
    // one of 6.
    constexpr long height = 70;
    const Tiling tilings[] = {
        {Compression::Rice, 16, {}},       {Compression::Rice, 16, {32, 32}}, {Compression::Rice, 8, {}},
        {Compression::Rice, 32, {16, 8}},  {Compression::Gzip, 16, {}},       {Compression::Gzip, 32, {32, 32}},
        {Compression::Plio, 16, {}},       {Compression::Plio, 32, {25, 7}},  {Compression::Hcompress, 16, {}},
        {Compression::Hcompress, 32, {}},  {Compression::Hcompress, 8, {}},
    };
    TempDir dir;
    for (const Tiling& tiling : tilings) {
        SCOPED_TRACE(testing::Message() << tiling);
        // PLIO codes values below 2^24 only.
        const double modulus = tiling.bitpix == 8 ? 256.0
                               : tiling.bitpix == 16 ? 32768.0
                               : tiling.compression == Compression::Plio ? 16777216.0 : 2147483648.0;
        std::vector<double> values = samples::rampValues(width, height);
        // The factor spreads neighbouring ramp values apart, and fmod keeps them below what the
        // sample type or PLIO can hold. A value of 100 becomes 99700, which is stored as 116 with
        // a modulus of 256 and as 1396 with one of 32768.
        for (double& value : values)
            value = std::fmod(value * 997.0, modulus);
        samples::ImageOptions options;
        options.compression = tiling.compression;
        options.tile = tiling.tile;
        // All tilings share this name. The image of the turn before was destroyed at the end of
        // the loop body, so it no longer uses the file that is now replaced.
        const std::string path = dir.file("tiled.fits");
        samples::writeImage(path, tiling.bitpix, {width, height}, values, options);

        // The host is declared before the image that is given its address, so it is destroyed
        // after it.
        FakeHost host;
        FitsImage image;
        ASSERT_TRUE(image.open(path.c_str(), &host));
        ASSERT_EQ(image.loadPlane(0, 1), 0);
        std::vector<double> row(width);
        for (long y = 0; y < height; ++y) {
            // The second argument is the index of the row's first pixel in the whole plane, not a
            // row number: row 2 starts at 200. The samples are compared exactly, without a
            // tolerance, because these encodings must lose nothing.
            image.convertRow(row.data(), y * width, static_cast<int32_t>(width));
            for (long x = 0; x < width; ++x)
                ASSERT_EQ(row[static_cast<size_t>(x)], values[static_cast<size_t>(y * width + x)]) << x << ", " << y;
        }
    }
}

// Each case is a list of cards and the verdict expected for it. The sound cases matter as much as
// the refused ones: they show that a refusal comes from the one card that differs and not from the
// way these files are put together.
TEST(StructureCheckTest, HeadersThatSteerCfitsioAstrayAreRefused)
{
    const std::string simple = "SIMPLE  =                    T";
    // Takes the cards by value because it puts SIMPLE in front of them. The "not SIMPLE" case does
    // without this helper, since it needs another first card.
    const auto header = [&](std::vector<std::string> cards) {
        cards.insert(cards.begin(), simple);
        return cards;
    };
    // A primary header without data, then an extension.
    const auto extension = [&](const std::vector<std::string>& cards) {
        std::vector<std::string> file = {simple, "BITPIX  =                    8", "NAXIS   =                    0", "END"};
        // Fills the primary header up with empty cards to 36, which at 80 bytes a card is one FITS
        // block of 2880 bytes. The extension's first card thus becomes card 36, counted from 0,
        // where a new block starts.
        file.resize(36);
        file.insert(file.end(), cards.begin(), cards.end());
        return file;
    };
    // A table extension of no rows.
    const auto table = [&](std::vector<std::string> cards) {
        // XTENSION has to be the first card of an extension, so it goes in before the primary
        // header is put ahead of them all.
        cards.insert(cards.begin(), "XTENSION= 'BINTABLE'");
        return extension(cards);
    };
    // From here to TFIELDS stand the cards a binary table must have, in the order the standard
    // asks for. Cases leave one out, swap two or add one. With rows of 0 bytes, 0 rows and a
    // PCOUNT of 0 the table has no data, so a file that ends after its header is complete.
    const std::string bitpix8 = "BITPIX  =                    8";
    const std::string naxis2 = "NAXIS   =                    2";
    const std::string rowWidth = "NAXIS1  =                    0";
    const std::string rows = "NAXIS2  =                    0";
    const std::string pcount = "PCOUNT  =                    0";
    const std::string gcount = "GCOUNT  =                    1";
    const std::string tfields = "TFIELDS =                    0";
    struct Case {
        const char* what;
        std::vector<std::string> cards;
        StructureVerdict verdict;
    };
    // Most refusals sit beside a sound neighbour. "empty axis" promises 0 bytes and passes, while
    // "data missing" promises 1 pixel of 8 bits, one byte the file lacks. The 21 zeros still mean
    // 0, so it is the spelling that is refused. The table's data is 0 * 0 + 0 = 0 bytes long: a
    // THEAP of 0 fits it, one of 2880 lies beyond. A hex escape in a card runs on over hex digits,
    // so the character after it must not be one; the U ends \xff and the blank ends \xe9.
    const Case cases[] = {
        {"header only", header({"BITPIX  =                   16", "NAXIS   =                    0"}),
         StructureVerdict::sound},
        {"empty axis", header({"BITPIX  =                   16", "NAXIS   =                    1", "NAXIS1  =                    0"}),
         StructureVerdict::sound},
        {"odd BITPIX", header({"BITPIX  =                   12", "NAXIS   =                    0"}), StructureVerdict::damaged},
        {"too many axes", header({"BITPIX  =                   16", "NAXIS   =                 1000"}),
         StructureVerdict::damaged},
        {"negative axis", header({"BITPIX  =                   16", "NAXIS   =                    1", "NAXIS1  =                   -1"}),
         StructureVerdict::damaged},
        {"real axis", header({"BITPIX  =                   16", "NAXIS   =                    1", "NAXIS1  =                  1.0"}),
         StructureVerdict::damaged},
        {"quoted axis", header({"BITPIX  =                   16", "NAXIS   =                    1", "NAXIS1  = '0'"}),
         StructureVerdict::damaged},
        {"valueless axis", header({"BITPIX  =                   16", "NAXIS   =                    1", "NAXIS1"}),
         StructureVerdict::damaged},
        {"axis twice", header({"BITPIX  =                   16", "NAXIS   =                    1", "NAXIS1  =                    0",
                               "NAXIS1  =                    0"}),
         StructureVerdict::damaged},
        {"21 digits", header({"BITPIX  =                   16", "NAXIS   =                    1",
                              "NAXIS1  =   000000000000000000000"}),
         StructureVerdict::damaged},
        {"data missing", header({"BITPIX  =                    8", "NAXIS   =                    1", "NAXIS1  =                    1"}),
         StructureVerdict::damaged},
        {"no BITPIX", header({"NAXIS   =                    0"}), StructureVerdict::damaged},
        {"table", table({bitpix8, naxis2, rowWidth, rows, pcount, gcount, tfields}), StructureVerdict::sound},
        {"table without TFIELDS", table({bitpix8, naxis2, rowWidth, rows, pcount, gcount}), StructureVerdict::damaged},
        {"table with GCOUNT first", table({bitpix8, naxis2, rowWidth, rows, gcount, pcount, tfields}),
         StructureVerdict::damaged},
        {"table with a byte of no text in PCOUNT",
         table({bitpix8, naxis2, rowWidth, rows, "PC\xffUNT  =                    0", gcount, tfields}),
         StructureVerdict::damaged},
        {"not SIMPLE", {"SIMPLEX =                    T", "BITPIX  =                   16", "NAXIS   =                    0"},
         StructureVerdict::notFits},
        // Cards CFITSIO reads otherwise than columns say.
        {"END= ends CFITSIO's header", header({"BITPIX  =                   16", "NAXIS   =                    0", "END="}),
         StructureVerdict::damaged},
        {"END with a comment", header({"BITPIX  =                   16", "NAXIS   =                    0", "END     / here"}),
         StructureVerdict::damaged},
        {"lower-case structural keyword", header({"BITPIX  =                   16", "naxis   =                    0"}),
         StructureVerdict::damaged},
        {"value behind an = out of place", header({"BITPIX  =                   16", "NAXIS     = 0"}),
         StructureVerdict::damaged},
        {"HIERARCH structural keyword", header({"BITPIX  =                   16", "NAXIS   =                    0",
                                                "HIERARCH GCOUNT = 2"}),
         StructureVerdict::damaged},
        {"BSCALE that is no number", header({"BITPIX  =                   16", "NAXIS   =                    0",
                                             "BSCALE  = 'one'"}),
         StructureVerdict::damaged},
        {"cards nobody reads, written otherwise", header({"BITPIX  =                   16", "NAXIS   =                    0",
                                                          "object  = 'M 31'", "HIERARCH ESO DET ID = 'ccd'",
                                                          "DATE-OBS= '2020-01-01'", "Caf\xe9    = 1"}),
         StructureVerdict::sound},
        {"table column keyword with a leading zero", table({bitpix8, naxis2, rowWidth, rows, pcount, gcount, tfields,
                                                            "TFORM01 = 'J'"}),
         StructureVerdict::damaged},
        {"table with its heap where its rows are", table({bitpix8, naxis2, rowWidth, rows, pcount, gcount, tfields,
                                                          "THEAP   =                    0"}),
         StructureVerdict::sound},
        {"table with its heap beyond its data", table({bitpix8, naxis2, rowWidth, rows, pcount, gcount, tfields,
                                                       "THEAP   =                 2880"}),
         StructureVerdict::damaged},
        {"table with THEAP spelled otherwise", table({bitpix8, naxis2, rowWidth, rows, pcount, gcount, tfields,
                                                      "THEAP1  =                    0"}),
         StructureVerdict::damaged},
        {"extension type behind a blank", extension({"XTENSION= ' IMAGE'", "BITPIX  =                    8",
                                                     "NAXIS   =                    0"}),
         StructureVerdict::damaged},
    };
    TempDir dir;
    // The check here is not fatal, so one wrong verdict does not hide those of the cases after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("header.fits");
        writeHeaderOnly(path, c.cards);
        EXPECT_EQ(verdictOf(path), c.verdict);
    }
    // This test writes no file of that name. A file that is not there counts as no FITS file, not
    // as a damaged one.
    EXPECT_EQ(verdictOf(dir.file("missing.fits")), StructureVerdict::notFits);
}

}  // namespace
