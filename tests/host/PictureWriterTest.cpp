// Pictures written as PNG decode, through libpng, to the samples they were
// made of, in one or several bands of rows and on any number of threads.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PictureWriter.h"

namespace fs = std::filesystem;

namespace {

// A sample that differs in both bytes from its neighbours in either direction.
uint16_t sampleAt(int plane, int x, int y, int depth)
{
    // The signed sum stays within int for the shapes used here, and the unsigned product wraps
    // modulo 2^32, which is defined. The samples come from its high bits, which the lower bits of
    // the sum also reach.
    const uint32_t value = static_cast<uint32_t>(x * 7919 + y * 104729 + plane * 31337) * 2654435761u;
    return static_cast<uint16_t>(depth == 16 ? value >> 16 : value >> 24);
}

// Fills each plane row by row, so sample x, y sits at index y * width + x.
Picture makePicture(int width, int height, int depth, int planeCount)
{
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.depth = depth;
    picture.planeCount = planeCount;
    picture.maxValue = depth == 16 ? 65535 : 255;
    picture.planes.resize(static_cast<size_t>(planeCount));
    for (int p = 0; p < planeCount; ++p)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture.planes[static_cast<size_t>(p)].push_back(sampleAt(p, x, y, depth));
    // Each plane counts all its rows as delivered, as after a whole transfer.
    picture.rowsDelivered.assign(static_cast<size_t>(planeCount), height);
    return picture;
}

struct Decoded {
    int width = 0;
    int height = 0;
    int depth = 0;
    int channels = 0;
    std::vector<std::vector<uint8_t>> rows;
};

// Creates and frees no libpng structures, so that its caller can release them in one place whether
// the rows were read or an error cut the reading short.
bool decodeRows(png_structp png, png_infop info, Decoded& decoded)
{
    // libpng reports an error by jumping back here, where setjmp then returns nonzero. It has to
    // come before the first read, which may already fail on the signature.
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_read_info(png, info);
    decoded.width = static_cast<int>(png_get_image_width(png, info));
    decoded.height = static_cast<int>(png_get_image_height(png, info));
    decoded.depth = png_get_bit_depth(png, info);
    decoded.channels = png_get_channels(png, info);
    // A row holds the channels interleaved: 601 pixels of 2 channels at 16 bits take 2404 bytes.
    decoded.rows.assign(static_cast<size_t>(decoded.height), std::vector<uint8_t>(png_get_rowbytes(png, info)));
    for (std::vector<uint8_t>& row : decoded.rows)
        png_read_row(png, row.data(), nullptr);
    // Reads on to the end chunk, so that damage after the last row fails the decoding too.
    png_read_end(png, nullptr);
    return true;
}

// libpng checks every chunk's CRC and the zlib stream's checksum.
bool decode(const std::string& path, Decoded& decoded)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    // With null handlers libpng uses its own, whose error handler ends in the jump that decodeRows
    // catches.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    // The result is kept rather than returned at once, because the structures and the file must be
    // released after a failure as well.
    const bool decodedAll = decodeRows(png, info, decoded);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return decodedAll;
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string.
std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PictureWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process number keeps test processes that run at the same time out of each other's
        // directory.
        dir_ = fs::temp_directory_path() / ("picture-writer-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

private:
    fs::path dir_;
};

struct Shape {
    int width;
    int height;
    int depth;
    int planeCount;
};

TEST_F(PictureWriterTest, PngDecodesToTheSamplesOnAnyNumberOfThreads)
{
    // One band; then a few hundred rows, several bands with a short last one.
    const Shape shapes[] = {{37, 5, 8, 1}, {1, 1, 16, 2}, {601, 301, 16, 2}, {999, 263, 8, 2}, {1500, 200, 16, 1}};
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + " x " + std::to_string(shape.height) + ", " +
                     std::to_string(shape.depth) + " bits, " + std::to_string(shape.planeCount) + " planes");
        const Picture picture = makePicture(shape.width, shape.height, shape.depth, shape.planeCount);
        // Holds the file written by one thread, the first of the three counts, against which the
        // other two are compared. A file that decoded has bytes, so an empty string marks the
        // first pass.
        std::string first;
        for (int threads : {1, 2, 5}) {
            const std::string file = path("t" + std::to_string(threads) + ".png");
            writePicture(picture, file, threads);
            Decoded decoded;
            ASSERT_TRUE(decode(file, decoded)) << threads << " threads";
            // The sizes and the channel count are asserted, not just expected, because the loops
            // below index the decoded rows by the shape's own numbers.
            ASSERT_EQ(decoded.width, shape.width);
            ASSERT_EQ(decoded.height, shape.height);
            EXPECT_EQ(decoded.depth, shape.depth);
            ASSERT_EQ(decoded.channels, shape.planeCount);
            const int bytes = shape.depth / 8;
            // Counts the differing samples, so that a bad file gives one failure and not
            // thousands.
            int wrong = 0;
            for (int y = 0; y < shape.height; ++y)
                for (int x = 0; x < shape.width; ++x)
                    for (int p = 0; p < shape.planeCount; ++p) {
                        // Samples of one pixel lie side by side: with 2 planes of 16 bits, plane 1
                        // of pixel 3 starts at byte (3 * 2 + 1) * 2 = 14.
                        const uint8_t* at = decoded.rows[static_cast<size_t>(y)].data() +
                                            (static_cast<size_t>(x) * shape.planeCount + p) * bytes;
                        // PNG stores 16-bit samples with the high byte first, whatever the
                        // machine's own order.
                        const int value = bytes == 2 ? at[0] << 8 | at[1] : at[0];
                        wrong += value != sampleAt(p, x, y, shape.depth);
                    }
            EXPECT_EQ(wrong, 0) << threads << " threads";
            // The file itself does not depend on the thread count.
            if (first.empty())
                first = contents(file);
            else
                EXPECT_EQ(contents(file), first) << threads << " threads";
        }
    }
}

}  // namespace
