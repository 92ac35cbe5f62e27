// Every pass over a plane gives the same result, bit for bit, on any number
// of worker threads: range, histogram, mean and standard deviation, the
// preview and the delivered rows. A stopped render or transfer stops at the
// same row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "FakeHost.h"
#include "FitsFixture.h"
#include "FitsImage.h"
#include "ModuleThreads.h"
#include "SampleFiles.h"
#include "StretchFunction.h"

namespace {

// Every result of the passes, with doubles compared by their bits.
struct PassResults {
    // The bits of the data range, mean, standard deviation and the two levels, then the count of
    // defined pixels as a plain integer: seven entries in the order runPasses adds them.
    std::vector<uint64_t> numbers;
    std::vector<double> bins;
    std::vector<std::pair<int32_t, int32_t>> histogramProgress;
    std::vector<uint8_t> shrunk;
    std::vector<uint8_t> enlarged;
    std::vector<FakeHost::Delivery> deliveries;
    std::vector<std::pair<int32_t, int32_t>> transferProgress;

    // Keeps the bit pattern because == on doubles is both too lax and too strict here: it takes
    // 0.0 and -0.0 for equal and a NaN for unequal to itself. 0.5, for example, is stored as
    // 0x3FE0000000000000.
    void add(double value)
    {
        uint64_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        numbers.push_back(bits);
    }
};

// The progress callback is a plain function with no argument for a context, so it finds its target
// here. runPasses points this at its own results before the pass that reports; recordProgress must
// not be called before that.
std::vector<std::pair<int32_t, int32_t>>* histogramProgress = nullptr;

void recordProgress(int32_t row, int32_t rows)
{
    histogramProgress->emplace_back(row, rows);
}

// No row is numbered -1, so this value lets a render run to its end. A test that sets another
// value puts -1 back before its next full render.
int32_t stopAfterRow = -1;

// False asks the render to stop. The row just reported is already drawn by then, so a stop after
// row 4 leaves five rows, 0 to 4.
bool renderProgress(int32_t row, int32_t)
{
    return row != stopAfterRow;
}

// The name becomes the end of the test's name, so it may hold letters and digits but no blanks or
// dashes.
struct Frame {
    const char* name;
    samples::StarFieldFormat format;
};

const Frame frames[] = {{"Float32", samples::StarFieldFormat::Float32}, {"Signed16", samples::StarFieldFormat::Signed16}};
// One thread is in the list too, which compares the reference with a second run of itself after
// the file is opened again.
const int32_t threadCounts[] = {1, 2, 3, 8};
// Odd sizes leave a short last chunk.
constexpr long frameWidth = 301;
constexpr long frameHeight = 203;

// The fixture writes its frame once per test and opens it again for each thread count. Image and
// host are kept from run to run, so runPasses has to set or clear whatever an earlier run left in
// them.
class ThreadCountTest : public ::testing::TestWithParam<Frame> {
protected:
    void SetUp() override
    {
        path = dir.file("frame.fits");
        samples::writeStarField(path, frameWidth, frameHeight, GetParam().format);
        ASSERT_TRUE(image.open(path.c_str(), &host));
        ASSERT_EQ(image.loadPlane(0, 1), 0);
    }
    // Runs after a failed assertion as well, so the count of one test never reaches the SetUp of
    // the next.
    void TearDown() override { unsetenv(moduleThreadsVariable); }

    // The count is read once per import, when the file is opened.
    void useThreads(int32_t threads)
    {
        // The variable must be set before open, which reads it; the 1 replaces a value set
        // earlier. The assertions below need a function that returns void, and a failed one leaves
        // this function but not the test that called it.
        setenv(moduleThreadsVariable, std::to_string(threads).c_str(), 1);
        ASSERT_TRUE(image.open(path.c_str(), &host));
        ASSERT_EQ(image.loadPlane(0, 1), 0);
    }

    std::vector<uint8_t> render(int32_t width, int32_t height, Histogram& spread)
    {
        // Four bytes a pixel and 8 spare bytes at the end of the row; a picture 97 wide has rows
        // of 396 bytes. All is filled with 0x5a beforehand, so a comparison of whole buffers also
        // notices bytes written into the spare ones or into rows not drawn.
        const int32_t rowBytes = 4 * width + 8;
        std::vector<uint8_t> picture(static_cast<size_t>(rowBytes) * height, 0x5a);
        image.renderPreview({picture.data(), width, height, rowBytes}, true, true, true, &renderProgress, spread);
        return picture;
    }

    std::vector<uint8_t> render(int32_t width, int32_t height)
    {
        Histogram nothingPending;
        return render(width, height, nothingPending);
    }

    // The order counts: the histogram finds the levels, the image takes them over, and the two
    // renders and the transfer then work with them. A difference in the levels can therefore show
    // up in all later results too.
    PassResults runPasses(StretchFunction function, int32_t depth)
    {
        PassResults results;
        image.stretchFunction = function;
        image.stretchA = 0.5;
        Histogram histogram;
        histogramProgress = &results.histogramProgress;
        image.computeHistogram(histogram, 257, {true, true, true, false}, {true, false}, &recordProgress);
        double low = 0.0, high = 0.0;
        image.dataRange(low, high);
        for (double value : {low, high, histogram.mean, histogram.stdDev, histogram.blackLevel, histogram.whiteLevel})
            results.add(value);
        results.numbers.push_back(static_cast<uint64_t>(histogram.definedCount));
        // Copies the first binCount entries, the part this histogram uses.
        results.bins.assign(histogram.bins.begin(), histogram.bins.begin() + histogram.binCount);
        image.blackLevel = histogram.blackLevel;
        image.whiteLevel = histogram.whiteLevel;
        // One picture is about a third of the frame's 301 by 203 pixels, the other exactly twice
        // as large, so both directions of scaling are run.
        results.shrunk = render(97, 65);
        results.enlarged = render(602, 406);
        image.outputDepth = depth;
        // The host belongs to the fixture and still holds the rows of the run before, which would
        // otherwise be counted again.
        host.deliveries.clear();
        host.progress.clear();
        // The host presets its transparency field before every transfer.
        host.params.transparencyIndex = -1;
        image.transferToHost(nullsTransparent);
        results.deliveries = host.deliveries;
        results.transferProgress = host.progress;
        return results;
    }

    // Pictures and samples are compared inside EXPECT_TRUE, so a failure does not print whole
    // buffers. The number of deliveries is a fatal check because the loop indexes both lists with
    // it.
    void expectSame(const PassResults& actual, const PassResults& expected)
    {
        EXPECT_EQ(actual.numbers, expected.numbers);
        EXPECT_EQ(actual.bins, expected.bins);
        EXPECT_EQ(actual.histogramProgress, expected.histogramProgress);
        EXPECT_TRUE(actual.shrunk == expected.shrunk);
        EXPECT_TRUE(actual.enlarged == expected.enlarged);
        ASSERT_EQ(actual.deliveries.size(), expected.deliveries.size());
        for (size_t i = 0; i < actual.deliveries.size(); ++i) {
            EXPECT_EQ(actual.deliveries[i].top, expected.deliveries[i].top);
            EXPECT_EQ(actual.deliveries[i].loPlane, expected.deliveries[i].loPlane);
            EXPECT_TRUE(actual.deliveries[i].samples == expected.deliveries[i].samples) << "delivery " << i;
        }
        EXPECT_EQ(actual.transferProgress, expected.transferProgress);
    }

    // Members are destroyed in reverse order: the image goes first, then the host it was given,
    // and the directory with the file last.
    TempDir dir;
    std::string path;
    FakeHost host;
    FitsImage image;
};

TEST_P(ThreadCountTest, EveryPassGivesWhatOneThreadGives)
{
    for (const StretchFunctionRow& row : stretchFunctions) {
        const StretchFunction function = row.id;
        for (int32_t depth : {8, 16}) {
            SCOPED_TRACE(std::string(row.label) + ", depth " + std::to_string(depth));
            useThreads(1);
            const PassResults reference = runPasses(function, depth);
            // At least one delivery for each of the 203 rows. Without this check two empty
            // transfers would pass as equal.
            ASSERT_GE(reference.deliveries.size(), static_cast<size_t>(frameHeight));
            for (int32_t threads : threadCounts) {
                SCOPED_TRACE(std::to_string(threads) + " threads");
                useThreads(threads);
                expectSame(runPasses(function, depth), reference);
            }
        }
    }
}

// Levels carried over to another function leave the standard deviation to
// the render, which gives the bits of its own pass and the same picture:
// shrunk (with rows the picture leaves out), enlarged, or stopped early.
TEST_P(ThreadCountTest, TheRenderMeasuresTheStandardDeviationOfItsOwnPass)
{
    const struct {
        int32_t width;
        int32_t height;
        int32_t stopAfter;
    } renders[] = {{97, 65, -1}, {602, 406, -1}, {150, 140, 4}};
    for (const StretchFunctionRow& row : stretchFunctions) {
        // The levels below are found under Linear, so Linear is no other function to carry them
        // over to.
        if (row.id == StretchFunction::Linear)
            continue;
        for (int32_t threads : {1, 8}) {
            SCOPED_TRACE(std::string(row.label) + ", " + std::to_string(threads) + " threads");
            useThreads(threads);
            for (const auto& r : renders) {
                Histogram histogram;
                image.stretchFunction = StretchFunction::Linear;
                image.stretchA = 0.5;
                image.computeHistogram(histogram, 64, {false, true, true, false}, {true, false}, nullptr);
                image.stretchFunction = row.id;
                // Copied before the next pass, so both histograms start from the same levels: one
                // measures its deviation at once, the other leaves it to the render.
                Histogram fused = histogram;
                image.computeHistogram(histogram, 64, {true, true, false, false}, {true, false}, nullptr);
                image.computeHistogram(fused, 64, {true, true, false, false}, {true, false}, nullptr,
                                       SpreadTiming::withRender);
                // Makes sure the deviation really was put off. Had the pass measured it at once,
                // the comparison after the render would prove nothing.
                ASSERT_TRUE(fused.spreadPending);
                EXPECT_EQ(fused.blackLevel, histogram.blackLevel);
                EXPECT_EQ(fused.whiteLevel, histogram.whiteLevel);
                image.blackLevel = histogram.blackLevel;
                image.whiteLevel = histogram.whiteLevel;

                // Holds for both renders below, so the reference picture stops at the same row.
                // The pending deviation must be complete even when the picture is not.
                stopAfterRow = r.stopAfter;
                const std::vector<uint8_t> expected = render(r.width, r.height);
                const std::vector<uint8_t> picture = render(r.width, r.height, fused);
                stopAfterRow = -1;
                EXPECT_FALSE(fused.spreadPending);
                EXPECT_EQ(std::memcmp(&fused.stdDev, &histogram.stdDev, sizeof(double)), 0)
                    << fused.stdDev << " against " << histogram.stdDev;
                EXPECT_TRUE(picture == expected);
            }
        }
    }
}

TEST_P(ThreadCountTest, AStoppedRenderLeavesTheLaterRowsAsTheyWere)
{
    for (int32_t threads : threadCounts) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        useThreads(threads);
        stopAfterRow = 4;
        const std::vector<uint8_t> picture = render(150, 101);
        stopAfterRow = -1;
        // 4 * 150 + 8 = 608 bytes, as render lays its rows out. Five rows take 3040 bytes, and the
        // first comparison leaves out the 8 spare bytes of the fifth.
        const size_t rowBytes = 4 * 150 + 8;
        const std::vector<uint8_t> full = render(150, 101);
        // Rows 0 to 4 are drawn, every byte after them is untouched.
        EXPECT_TRUE(std::equal(picture.begin(), picture.begin() + 5 * rowBytes - 8, full.begin()));
        EXPECT_EQ(std::count(picture.begin() + 5 * rowBytes, picture.end(), 0x5a),
                  static_cast<std::ptrdiff_t>(picture.size() - 5 * rowBytes));
    }
}

TEST_P(ThreadCountTest, AHostThatStopsTheTransferGetsNoFurtherRow)
{
    for (int32_t threads : threadCounts) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        useThreads(threads);
        host.deliveries.clear();
        // The first three rows are accepted and the fourth is answered with -128, which
        // transferToHost must hand back. That fourth row has been delivered already, hence four
        // deliveries, the last at 203 - 4 = 199: the rows arrive from the bottom of the picture
        // upwards.
        host.advanceAnswers = {0, 0, 0, -128};
        EXPECT_EQ(image.transferToHost(nullsTransparent), -128);
        ASSERT_EQ(host.deliveries.size(), 4u);
        EXPECT_EQ(host.deliveries.back().top, frameHeight - 4);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, ThreadCountTest, ::testing::ValuesIn(frames),
                         [](const ::testing::TestParamInfo<Frame>& info) { return info.param.name; });

}  // namespace
