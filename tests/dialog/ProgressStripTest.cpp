// When the progress strip repaints during the histogram pass and the
// preview render, and how much of it is filled.
#include <gtest/gtest.h>

#include <vector>

#include "ProgressStrip.h"

namespace {

// Holds the strip's state at a row that asked for a repaint. Comparing whole vectors of these
// makes a missing, extra or misplaced repaint fail a test.
struct Repaint {
    int32_t row;
    int32_t position;
    int32_t total;
    bool operator==(const Repaint& other) const
    {
        return row == other.row && position == other.position && total == other.total;
    }
};

// Found by googletest through the namespace of Repaint, so a failed comparison prints readable
// rows instead of raw bytes.
void PrintTo(const Repaint& r, std::ostream* out)
{
    *out << "row " << r.row << " at " << r.position << " of " << r.total;
}

// A strip as a pass starts it: total 1, position 0.
ProgressStrip startedStrip()
{
    ProgressStrip strip;
    strip.total = 1;
    strip.position = 0;
    return strip;
}

// Drives the strip through one full pass. Position and total are read after the call has returned
// true, so they are the values a repaint would draw.
std::vector<Repaint> histogramPass(ProgressStrip& strip, int32_t rows, bool previewFollows)
{
    std::vector<Repaint> repaints;
    for (int32_t row = 0; row < rows; ++row)
        if (strip.histogramRowDone(row, rows, previewFollows))
            repaints.push_back({row, strip.position, strip.total});
    return repaints;
}

std::vector<Repaint> render(ProgressStrip& strip, int32_t rows, bool afterHistogram)
{
    std::vector<Repaint> repaints;
    for (int32_t row = 0; row < rows; ++row)
        if (strip.previewRowDone(row, rows, afterHistogram))
            repaints.push_back({row, strip.position, strip.total});
    return repaints;
}

// Every tenth of the rows from first, positions offset by base.
std::vector<Repaint> everyTenth(int32_t first, int32_t rows, int32_t base, int32_t total)
{
    std::vector<Repaint> repaints;
    // The step is an integer division, so rows must be at least 10: with 4 rows it would be 0 and
    // the loop would never end.
    for (int32_t row = first; row < rows; row += rows / 10)
        repaints.push_back({row, base + row, total});
    return repaints;
}

TEST(ProgressStripTest, HistogramThenRenderEachFillHalf)
{
    ProgressStrip strip = startedStrip();
    // With a preview to follow, the total is twice the rows. Repaints run from 100 of 2000 to 900
    // of 2000, and row 0 causes none.
    EXPECT_EQ(histogramPass(strip, 1000, true), everyTenth(100, 1000, 0, 2000));

    // The render starts its half at once, then goes on every 50 rows.
    strip = ProgressStrip{strip.item, 1, 0, strip.steps};
    // The base of 500 puts row 0 at 500 of 1000, exactly half, and the last repaint at 950 of
    // 1000.
    EXPECT_EQ(render(strip, 500, true), everyTenth(0, 500, 500, 1000));
}

TEST(ProgressStripTest, HistogramAloneFillsTheStrip)
{
    ProgressStrip strip = startedStrip();
    EXPECT_EQ(histogramPass(strip, 1000, false), everyTenth(100, 1000, 0, 1000));
}

TEST(ProgressStripTest, RenderAloneFillsTheStrip)
{
    ProgressStrip strip = startedStrip();
    EXPECT_EQ(render(strip, 500, false), everyTenth(50, 500, 0, 500));
}

TEST(ProgressStripTest, PassOfFewerRowsThanStepsRepaintsEveryRow)
{
    ProgressStrip strip = startedStrip();
    // Four rows are fewer than the ten steps, so even row 0 repaints, at position 0.
    EXPECT_EQ(render(strip, 4, false), (std::vector<Repaint>{{0, 0, 4}, {1, 1, 4}, {2, 2, 4}, {3, 3, 4}}));
}

TEST(ProgressStripTest, FilledWidthIsTheShareDone)
{
    struct Case {
        int32_t position, total, width, expected;
    };
    // Fractions are cut off, not rounded: 999 * 400 / 1000 is 399.6 and gives 399, so the strip
    // looks full only once position reaches total. A total of 0 gives width 0.
    const Case cases[] = {
        {0, 100, 400, 0},      {50, 100, 400, 200},    {1, 3, 400, 133},
        {999, 1000, 400, 399}, {1000, 1000, 400, 400}, {7, 0, 400, 0},  // never given a pass
    };
    for (const Case& c : cases) {
        ProgressStrip strip;
        strip.position = c.position;
        strip.total = c.total;
        EXPECT_EQ(strip.filledWidth(c.width), c.expected) << c.position << " of " << c.total;
    }
}

TEST(ProgressStripTest, ResetKeepsTheItem)
{
    // The strip's own address serves as a recognisable item value, and 3 steps differ from the 10
    // that reset restores.
    ProgressStrip strip{reinterpret_cast<LumoItem>(&strip), 100, 42, 3};
    strip.reset();
    EXPECT_EQ(strip.item, reinterpret_cast<LumoItem>(&strip));
    EXPECT_EQ(strip.total, 0);
    EXPECT_EQ(strip.position, 0);
    EXPECT_EQ(strip.steps, 10);
}

}  // namespace
