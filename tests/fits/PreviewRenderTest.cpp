// The preview picture of a loaded plane: block averages when shrinking,
// repetition when enlarging, the colours and marks, and a render that the
// progress callback stops.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "FakeHost.h"
#include "FitsFixture.h"
#include "FitsImage.h"

namespace {

// Writes small planes with known samples to a temporary FITS file, renders them into a padded byte
// buffer and compares the pixels with colours worked out by hand. The fixture loads each plane
// with levels 0 and 255, so a sample reads directly as its grey, and a test changes stretch,
// levels or depth between loading and rendering. FITS rows count from the bottom and picture rows
// from the top, so the expected values flip the row. The progress callbacks are plain functions
// and keep their results in namespace variables, which the fixture does not reset.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// Bytes the render never writes keep this value.
constexpr uint8_t untouched = 0x5A;

// The fields stand in the byte order of a picture pixel, and Picture::at fills them by position,
// so reordering them would change each expected colour. Comparison includes the fourth byte, so a
// pixel matches only when that is 255 as well.
struct Colour {
    uint8_t blue, green, red, last;
    bool operator==(const Colour& other) const
    {
        return blue == other.blue && green == other.green && red == other.red && last == other.last;
    }
};

// GoogleTest finds this by argument type when a comparison fails. The casts to int matter because
// a uint8_t would be streamed as a character.
void PrintTo(const Colour& c, std::ostream* out)
{
    *out << "{" << int(c.blue) << ", " << int(c.green) << ", " << int(c.red) << ", " << int(c.last) << "}";
}

Colour grey(int g)
{
    // The cast keeps the low 8 bits, so g has to be in 0..255: 256 would silently become 0.
    const auto v = static_cast<uint8_t>(g);
    return {v, v, v, 255};
}
const Colour black = grey(0);
const Colour white = grey(255);
// Marks for undefined pixels; green marks those above white and blue those below black.
const Colour red = {0, 0, 255, 255};
const Colour green = {0, 255, 0, 255};
const Colour blue = {255, 0, 0, 255};

// A picture whose rows carry padding, all bytes preset to untouched.
class Picture {
public:
    // Members are initialised in the order of their declaration, so rowBytes_ has to stay declared
    // before bytes_, whose size uses it. A width of 50 gives rows of 4 * 50 + 8 = 208 bytes; a
    // height of 0 gives an empty buffer.
    Picture(int32_t width, int32_t height, int32_t padding = 8)
            : width_(width), height_(height), rowBytes_(4 * width + padding),
              bytes_(static_cast<size_t>(rowBytes_) * height, untouched)
    {
    }

    // Hands out a pointer into bytes_, so a render writes straight into this picture, which has to
    // outlive the returned value.
    PreviewPixels pixels() { return {bytes_.data(), width_, height_, rowBytes_}; }

    Colour at(int32_t column, int32_t row) const
    {
        // No bounds check: column and row must lie inside the picture. At width 50, at(5, 39)
        // starts at byte 39 * 208 + 20 = 8132.
        const uint8_t* p = bytes_.data() + row * rowBytes_ + 4 * column;
        return {p[0], p[1], p[2], p[3]};
    }

    // Covers the padding as well as the pixels, so a single byte written anywhere in the row is
    // noticed.
    bool rowUntouched(int32_t row) const
    {
        for (int32_t i = 0; i < rowBytes_; ++i)
            if (bytes_[static_cast<size_t>(row * rowBytes_ + i)] != untouched)
                return false;
        return true;
    }

    // Looks only at the bytes behind the last pixel of each row, 200..207 at width 50, to catch a
    // render that runs past the row's end.
    bool paddingUntouched() const
    {
        for (int32_t row = 0; row < height_; ++row)
            for (int32_t i = 4 * width_; i < rowBytes_; ++i)
                if (bytes_[static_cast<size_t>(row * rowBytes_ + i)] != untouched)
                    return false;
        return true;
    }

private:
    int32_t width_;
    int32_t height_;
    int32_t rowBytes_;
    std::vector<uint8_t> bytes_;
};

class PreviewRenderTest : public ::testing::Test {
protected:

    // Loads a plane given as value(x, fitsRow), with levels that map the
    // samples 0..255 unchanged onto the greys.
    template <typename Value>
    void loadPlane(int bitpix, int32_t width, int32_t height, Value value, const std::vector<std::string>& cards = {})
    {
        std::vector<double> samples;
        // The first FITS axis varies fastest, so x is the inner loop and sample (x, r) lands at
        // index r * width + x.
        for (int32_t r = 0; r < height; ++r)
            for (int32_t x = 0; x < width; ++x)
                samples.push_back(value(x, r));
        const std::string path = dir.file("preview.fits");
        {
            // The inner scope destroys the writer before the image opens the same path.
            FitsWriter writer(path);
            writer.image(bitpix, {width, height}).pixels(samples);
            for (const std::string& card : cards)
                writer.card(card);
        }
        // A failed ASSERT returns from this helper only; the calling test carries on with its next
        // statement.
        ASSERT_TRUE(image.open(path.c_str(), &host));
        ASSERT_EQ(image.loadPlane(0, 1), 0);
        // Set after loading, so a test that wants other levels must assign them after calling
        // loadPlane.
        image.blackLevel = 0.0;
        image.whiteLevel = 255.0;
    }

    // One switch drives all three mark flags, so undefined, below black and above white are marked
    // together or not at all.
    void render(Picture& picture, bool marks = true, PreviewProgress progress = nullptr)
    {
        Histogram nothingPending;
        image.renderPreview(picture.pixels(), marks, marks, marks, progress, nothingPending);
    }

    // Destruction runs in reverse, so the image goes before the host it was given and before the
    // directory holding its file.
    TempDir dir;
    FakeHost host;
    FitsImage image;
};

// Each 2 x 2 block holds base, base + 10, base + 20 and base + 30, where
// base depends on the block only: the block's mean is base + 15.
double blockPattern(int32_t x, int32_t r)
{
    // The largest sample is 10 + 20 + 49 = 79, which stays within the greys. At x 10, row 21 it is
    // 0 + 20 + (5 + 10) = 35, in a block whose mean is 30.
    return 10 * (x % 2) + 20 * (r % 2) + (x / 2 + r / 2) % 50;
}

TEST_F(PreviewRenderTest, ShrinkingAveragesBlocksTopRowsFirst)
{
    // Picture pixel (j, i) is block column j and block row 49 - i. The top left one is therefore
    // 15 + 49 = 64.
    loadPlane(16, 100, 100, blockPattern);
    Picture picture(50, 50);
    render(picture);

    // Picture row i shows the FITS rows 98 - 2i and 99 - 2i.
    for (int32_t i = 0; i < 50; ++i)
        for (int32_t j = 0; j < 50; ++j)
            ASSERT_EQ(picture.at(j, i), grey(15 + (j + 49 - i) % 50)) << "at " << j << ", " << i;
    EXPECT_TRUE(picture.paddingUntouched());
}

struct UndefinedCase {
    const char* name;
    int bitpix;
    std::vector<std::string> cards;
    // The value written to the file: NaN for floats, or for integers the number that the BLANK
    // card declares undefined.
    double undefinedSample;
    bool marked;
    Colour expected;
};

void PrintTo(const UndefinedCase& c, std::ostream* out)
{
    *out << c.name;
}

class UndefinedInBlockTest : public PreviewRenderTest, public ::testing::WithParamInterface<UndefinedCase> {};

TEST_P(UndefinedInBlockTest, OneUndefinedPixelMakesItsBlockUndefined)
{
    const UndefinedCase& c = GetParam();
    // The pixel at x 10, FITS row 21 lies in block column 5 of picture row 49 - 10.
    loadPlane(
        c.bitpix, 100, 100,
        [&](int32_t x, int32_t r) { return x == 10 && r == 21 ? c.undefinedSample : blockPattern(x, r); }, c.cards);
    Picture picture(50, 50);
    render(picture, c.marked);

    EXPECT_EQ(picture.at(5, 39), c.expected);
    // The neighbours keep their own means, so the undefined pixel does not spread beyond its
    // block. Picture row 38 is block row 11 and gives 31; row 40 is block row 9 and gives 29.
    EXPECT_EQ(picture.at(4, 39), grey(15 + (4 + 10) % 50));
    EXPECT_EQ(picture.at(6, 39), grey(15 + (6 + 10) % 50));
    EXPECT_EQ(picture.at(5, 38), grey(15 + (5 + 11) % 50));
    EXPECT_EQ(picture.at(5, 40), grey(15 + (5 + 9) % 50));
}

// -999 lies outside the pattern's 0..79, so no other pixel becomes undefined by chance.
INSTANTIATE_TEST_SUITE_P(
    Render, UndefinedInBlockTest,
    ::testing::Values(UndefinedCase{"FloatNaNMarked", -32, {}, nan, true, red},
                      UndefinedCase{"FloatNaNUnmarked", -32, {}, nan, false, black},
                      UndefinedCase{"IntegerBlankMarked", 16, {"BLANK   = -999"}, -999, true, red},
                      UndefinedCase{"IntegerBlankUnmarked", 16, {"BLANK   = -999"}, -999, false, black}),
    [](const auto& info) { return std::string(info.param.name); });

int32_t progressRows = 0;
std::vector<int32_t> progressCalls;

// Returning true lets the render go on; stopAfterRow0 shows the other answer.
bool recordProgress(int32_t row, int32_t rows)
{
    progressCalls.push_back(row);
    progressRows = rows;
    return true;
}

TEST_F(PreviewRenderTest, EnlargingRepeatsEachPlanePixel)
{
    // The modulo keeps samples within the greys: x 99 in row 99 would be 297 and becomes 41.
    loadPlane(16, 100, 100, [](int32_t x, int32_t r) { return (x + 2 * r) % 256; });
    Picture picture(200, 200);
    progressCalls.clear();
    render(picture, true, &recordProgress);

    for (int32_t i = 0; i < 200; ++i)
        for (int32_t j = 0; j < 200; ++j)
            ASSERT_EQ(picture.at(j, i), grey((j / 2 + 2 * (99 - i / 2)) % 256)) << "at " << j << ", " << i;
    EXPECT_TRUE(picture.paddingUntouched());
    // Progress counts picture rows, 200 here, not the plane's 100, and reports them in ascending
    // order. The size is asserted first because the loop indexes 200 entries.
    ASSERT_EQ(progressCalls.size(), 200u);
    for (int32_t i = 0; i < 200; ++i)
        EXPECT_EQ(progressCalls[static_cast<size_t>(i)], i);
    EXPECT_EQ(progressRows, 200);
}

TEST_F(PreviewRenderTest, OneToOneShowsTheTopFitsRowFirst)
{
    loadPlane(8, 3, 2, [](int32_t x, int32_t r) { return 100 * r + x; });
    Picture picture(3, 2);
    render(picture);

    EXPECT_EQ(picture.at(0, 0), grey(100));
    EXPECT_EQ(picture.at(2, 0), grey(102));
    EXPECT_EQ(picture.at(0, 1), grey(0));
    EXPECT_EQ(picture.at(2, 1), grey(2));
}

struct BlockShapeCase {
    const char* name;
    int32_t width, height, pictureWidth, pictureHeight;
    // Needs one entry for each picture column, as the test indexes it by column.
    std::vector<int> expected;  // the greys of picture row 0
};

void PrintTo(const BlockShapeCase& c, std::ostream* out)
{
    *out << c.name;
}

class BlockShapeTest : public PreviewRenderTest, public ::testing::WithParamInterface<BlockShapeCase> {};

// Columns and rows each have their own ratio of plane to picture pixels, so
// a block is as wide as the columns' ratio and as high as the rows'.
// Samples are 10 x + r.
TEST_P(BlockShapeTest, BlocksFollowTheRatioOfEachAxis)
{
    const BlockShapeCase& c = GetParam();
    loadPlane(16, c.width, c.height, [](int32_t x, int32_t r) { return 10 * x + r; });
    Picture picture(c.pictureWidth, c.pictureHeight);
    render(picture);

    // A block's mean is 10 * (mean x) + (mean row): 10 * 1.5 + 2 = 17 in the first case. In
    // FewRows it is 10 * 0.5 + 1.5 = 6.5, and the fraction is cut off to give 6.
    for (int32_t j = 0; j < c.pictureWidth; ++j)
        EXPECT_EQ(picture.at(j, 0), grey(c.expected[static_cast<size_t>(j)])) << "column " << j;
}

INSTANTIATE_TEST_SUITE_P(
    Render, BlockShapeTest,
    ::testing::Values(
        // Blocks of 4 columns by 5 rows: x 0..3 (mean 1.5) and 4..7 (mean 5.5), rows 0..4 (mean 2).
        BlockShapeCase{"WiderThanHigh", 8, 5, 2, 1, {17, 57}},
        // Blocks of 2 columns by 4 rows: x 2j and 2j + 1, rows 0..3 (mean 1.5).
        BlockShapeCase{"FewRows", 6, 4, 3, 1, {6, 26, 46}},
        // One block of the whole plane: x 0..3 (mean 1.5), rows 0..6 (mean 3).
        BlockShapeCase{"HigherThanWide", 4, 7, 1, 1, {18}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ColourCase {
    const char* name;
    StretchFunction function;
    // Levels are in stretched units, while sample is the raw value stored in the file.
    double black, white;
    double sample;
    bool marked;
    Colour expected;
};

void PrintTo(const ColourCase& c, std::ostream* out)
{
    *out << c.name;
}

class ColourTest : public PreviewRenderTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ColourTest, StretchedValueGivesItsColour)
{
    const ColourCase& c = GetParam();
    // A 64-bit float plane holds fractions and values such as 1e300 without loss.
    loadPlane(-64, 1, 1, [&](int32_t, int32_t) { return c.sample; });
    image.stretchFunction = c.function;
    image.blackLevel = c.black;
    image.whiteLevel = c.white;
    Picture picture(1, 1);
    render(picture, c.marked);

    EXPECT_EQ(picture.at(0, 0), c.expected);
}

// With distinct levels both ends still count as greys, and only values beyond them are clipped.
// Half way is 127.5, which truncates to 127.
INSTANTIATE_TEST_SUITE_P(
    Render, ColourTest,
    ::testing::Values(ColourCase{"GreyTruncates", StretchFunction::Linear, 0, 255, 127.9, true, grey(127)},
                      ColourCase{"ExactWhiteIsGrey255", StretchFunction::Linear, 0, 255, 255, true, grey(255)},
                      ColourCase{"AboveWhiteMarked", StretchFunction::Linear, 0, 255, 255.5, true, green},
                      ColourCase{"AboveWhiteUnmarked", StretchFunction::Linear, 0, 255, 255.5, false, white},
                      ColourCase{"ExactBlackIsGrey0", StretchFunction::Linear, 10, 265, 10, true, grey(0)},
                      ColourCase{"BelowBlackMarked", StretchFunction::Linear, 10, 265, 9.5, true, blue},
                      ColourCase{"BelowBlackUnmarked", StretchFunction::Linear, 10, 265, 9.5, false, black},
                      // log10(1000) = 3 between the levels 2 and 4: half way.
                      ColourCase{"LevelsInStretchedUnits", StretchFunction::Log, 2, 4, 1000, true, grey(127)},
                      ColourCase{"UndefinedStretchMarked", StretchFunction::Log, 0, 3, 0, true, red},
                      ColourCase{"UndefinedStretchUnmarked", StretchFunction::Log, 0, 3, -5, false, black},
                      // Equal levels are a threshold: below black clips, at or above white clips.
                      ColourCase{"EqualLevelsBelow", StretchFunction::Linear, 5, 5, 3, true, blue},
                      ColourCase{"EqualLevelsAt", StretchFunction::Linear, 5, 5, 5, true, green},
                      ColourCase{"EqualLevelsAtZero", StretchFunction::Linear, 0, 0, 0, true, green},
                      ColourCase{"EqualLevelsBelowUnmarked", StretchFunction::Linear, 5, 5, 3, false, black},
                      ColourCase{"EqualLevelsAboveUnmarked", StretchFunction::Linear, 5, 5, 7, false, white},
                      ColourCase{"EqualLogLevels", StretchFunction::Log, 2, 2, 1000, true, green},
                      // A value beyond the largest double is clipped, not undefined.
                      ColourCase{"OverflowAboveWhite", StretchFunction::Linear, 0, 1, 1e300, true, green},
                      ColourCase{"OverflowBelowBlack", StretchFunction::Linear, 0, 1, -1e300, true, blue},
                      // 2 * DBL_MAX apart: 0 lies half way.
                      ColourCase{"LevelsFurtherApartThanTheLargestDouble", StretchFunction::Linear, -DBL_MAX,
                                 DBL_MAX, 0, true, grey(127)}),
    [](const auto& info) { return std::string(info.param.name); });

int32_t rowsBeforeStop = 0;

bool stopAfterRow0(int32_t row, int32_t)
{
    // Records the latest row reported plus one, so a call after the stop would raise it above 1.
    rowsBeforeStop = row + 1;
    return row != 0;
}

TEST_F(PreviewRenderTest, StoppedRenderLeavesLaterRowsAndRestoresTheDepth)
{
    loadPlane(16, 4, 4, [](int32_t x, int32_t r) { return x + r; });
    image.outputDepth = 16;
    Picture picture(4, 4);
    render(picture, true, &stopAfterRow0);

    EXPECT_EQ(rowsBeforeStop, 1);
    // Row 0 is painted even though its callback asked to stop. It shows FITS row 3, so its first
    // pixel is 0 + 3.
    EXPECT_EQ(picture.at(0, 0), grey(3));
    for (int32_t row = 1; row < 4; ++row)
        EXPECT_TRUE(picture.rowUntouched(row)) << "row " << row;
    EXPECT_EQ(image.outputDepth, 16);

    // A second render without a callback completes, so the stop leaves the image usable. The last
    // picture row shows FITS row 0, whose first sample is 0.
    render(picture);
    EXPECT_EQ(picture.at(0, 3), grey(0));
    EXPECT_EQ(image.outputDepth, 16);
}

TEST_F(PreviewRenderTest, PictureWithoutRowsIsLeftAlone)
{
    loadPlane(16, 4000, 4, [](int32_t x, int32_t) { return x % 256; });
    // With no picture rows there is no ratio of plane rows to picture rows and no pixel memory to
    // write to, so the render has to return without needing either.
    Picture picture(250, 0);
    render(picture);
    EXPECT_EQ(image.outputDepth, 16);
}

}  // namespace
