// The preview's pixel colours and block means, without an image.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

#include "BlockAverage.h"
#include "PixelColours.h"

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// The channels are listed blue, green, red, the order in which they lie in the pixel.
struct ColourCase {
    const char* name;
    double value;
    bool marks;  // every mark on, or every mark off
    uint8_t blue, green, red;
};

void PrintTo(const ColourCase& c, std::ostream* out)
{
    *out << c.name;
}

class ColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColourTest, ValueBecomesGreyOrItsMarkOrTheEndItPassed)
{
    const ColourCase& c = GetParam();
    const PixelColours colours(c.marks, c.marks, c.marks);
    // Starting bytes that differ from the expected colours make a channel that write() leaves
    // alone show up. The fourth byte must become 255 in every case.
    uint8_t pixel[4] = {1, 2, 3, 4};
    colours.write(pixel, c.value);
    EXPECT_EQ(pixel[0], c.blue);
    EXPECT_EQ(pixel[1], c.green);
    EXPECT_EQ(pixel[2], c.red);
    EXPECT_EQ(pixel[3], 255);
}

// Both ends belong to the range: 0.0 and 255.0 get no mark, while 255.5 counts as above white
// although truncation would give 255.
INSTANTIATE_TEST_SUITE_P(Values, ColourTest,
                         ::testing::Values(ColourCase{"grey truncated", 127.9, true, 127, 127, 127},
                                           ColourCase{"zero is black, not clipped", 0.0, true, 0, 0, 0},
                                           ColourCase{"255 is white, not clipped", 255.0, true, 255, 255, 255},
                                           ColourCase{"undefined marked red", nan, true, 0, 0, 255},
                                           ColourCase{"undefined unmarked black", nan, false, 0, 0, 0},
                                           ColourCase{"below black marked blue", -0.5, true, 255, 0, 0},
                                           ColourCase{"below black unmarked black", -infinity, false, 0, 0, 0},
                                           ColourCase{"above white marked green", 255.5, true, 0, 255, 0},
                                           ColourCase{"above white unmarked white", infinity, false, 255, 255, 255}));

TEST(BlockAverageTest, MeanOfTheBlockWithinItsRowsOnly)
{
    // Two rows of a plane four wide; the block is the middle 2 x 2.
    const double plane[] = {100, 1, 2, 100, 100, 3, 4, 100};
    // Starts at the 1 and steps four values to the next row: (1 + 2 + 3 + 4) / 4 = 2.5. Reading
    // past the block's columns would bring in a 100 and shift the mean.
    EXPECT_DOUBLE_EQ(blockAverage(plane + 1, 4, 2, 2), 2.5);
    EXPECT_DOUBLE_EQ(blockAverage(plane + 3, 4, 1, 1), 100.0);
}

TEST(BlockAverageTest, AnUndefinedValueMakesTheMeanUndefined)
{
    // One NaN among four values is enough; it must not be skipped to average the other three.
    const double plane[] = {1, nan, 3, 4};
    EXPECT_TRUE(std::isnan(blockAverage(plane, 2, 2, 2)));
}

}  // namespace
