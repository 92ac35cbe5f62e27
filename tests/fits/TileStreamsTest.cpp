// Each tile walk against CFITSIO's own decoder: every stream CFITSIO's
// encoder writes passes whole, and no stream the walk lets through, cut
// short or damaged, sends the decoder past its last byte. The decoder gets
// its stream, and its pixels, at the end of a page that the next, unreadable
// page follows, so a read or write beyond either faults.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "SampleRandom.h"
#include "TileStreams.h"

// CFITSIO's own coders; its internal header declares them without C linkage.
extern "C" {
#include <fitsio2.h>
}

namespace {

// count bytes that end where an unreadable page starts.
class GuardedBytes {
public:
    // Rounds count up to whole pages, adds one more page as the guard and places the data against
    // it. With pages of 4096 bytes, 100 bytes get a map of 8192 and start at offset 3996, so byte
    // 100 is the first of the guard page. A count of 0 needs no usable page: data_ then points at
    // the guard itself and any access faults.
    explicit GuardedBytes(size_t count)
    {
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        const size_t usable = (count + page - 1) / page * page;
        length_ = usable + page;
        void* map = mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (map == MAP_FAILED)
            throw std::runtime_error("cannot map the guarded bytes");
        base_ = static_cast<uint8_t*>(map);
        if (mprotect(base_ + usable, page, PROT_NONE) != 0)
            throw std::runtime_error("cannot guard the bytes");
        // The gap lies in front of the data, so an access shortly before the first byte may go
        // unnoticed; the guard watches the end.
        data_ = base_ + usable - count;
    }
    // A copy of count bytes.
    GuardedBytes(const void* bytes, size_t count) : GuardedBytes(count) { std::memcpy(data_, bytes, count); }
    ~GuardedBytes() { munmap(base_, length_); }
    // The destructor unmaps the pages, so a copy would unmap the same ones a second time.
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;

    // Hands out a writable pointer even from a const object, which is how the decoders fill their
    // output. It is aligned for T when count is a multiple of T's size, because the data ends on a
    // page boundary.
    template <typename T>
    T* as() const
    {
        return reinterpret_cast<T*>(data_);
    }

private:
    uint8_t* base_ = nullptr;
    uint8_t* data_ = nullptr;
    // Covers the guard page as well, since munmap has to release the whole map.
    size_t length_ = 0;
};

// Pixels of a tile: a slope with noise, the full range at random, a
// constant, or a few bright pixels on zero.
std::vector<int64_t> tileValues(samples::SampleRandom& random, int64_t pixels, int kind, int64_t range)
{
    // The tests share one generator across all their cases, so a new case or another order changes
    // the values and the damage of those that follow, and with them the number of damaged streams
    // accepted.
    std::vector<int64_t> values(static_cast<size_t>(pixels));
    for (int64_t i = 0; i < pixels; ++i) {
        switch (kind) {
        // The remainder is taken before the noise is added: with a range of 128, pixel 50 has a
        // slope of 150 % 128 = 22. The noise may lift a value past the range.
        case 0: values[static_cast<size_t>(i)] = i * 3 % range + random.below(40); break;
        case 1: values[static_cast<size_t>(i)] = static_cast<int64_t>(random.uniform() * static_cast<double>(range)); break;
        case 2: values[static_cast<size_t>(i)] = range / 3; break;
        default: values[static_cast<size_t>(i)] = random.below(50) == 0 ? range - 1 : 0; break;
        }
    }
    return values;
}

// The shortest prefix the walk accepts, or the whole stream and one more
// when it accepts none.
template <typename Walk>
size_t shortestAccepted(const std::vector<uint8_t>& stream, Walk walk)
{
    // Walks down from the whole stream and stops at the first length refused. If 10, 9 and 8 bytes
    // pass and 7 do not, the answer is 8. A stream of 10 bytes refused as a whole gives 11, which
    // callers recognise as larger than the stream. Shorter lengths behind a refusal are not tried.
    size_t length = stream.size() + 1;
    while (length > 0 && walk(stream.data(), static_cast<uint64_t>(length - 1)))
        --length;
    return length;
}

struct Shape {
    int rows;
    int columns;
};

TEST(TileStreamsTest, HcompressWalkReadsWhatTheDecoderReads)
{
    // From the smallest tile of 2 by 2 to long and narrow ones, with odd sides and powers of two
    // among them.
    const Shape shapes[] = {{2, 2}, {4, 4}, {5, 3}, {16, 100}, {100, 16}, {33, 47}, {64, 64}, {7, 200}};
    samples::SampleRandom random(0x4C0DE5);
    // Counts the damaged streams that reached the decoder. A walk that refused all damage would
    // pass the loop without testing anything, so the end of the test asks for a minimum.
    int damagedAccepted = 0;
    for (const bool wide : {false, true}) {
        for (const Shape shape : shapes) {
            for (int kind = 0; kind < 4; ++kind) {
                for (const int scale : {0, 20}) {
                    SCOPED_TRACE(testing::Message() << (wide ? "64-bit " : "") << shape.rows << " x " << shape.columns
                                                    << ", values " << kind << ", scale " << scale);
                    const int64_t pixels = int64_t{shape.rows} * shape.columns;
                    const std::vector<int64_t> values =
                        tileValues(random, pixels, kind, wide ? int64_t{1} << 31 : int64_t{1} << 15);
                    std::vector<uint8_t> stream(static_cast<size_t>(pixels * 16 + 100));
                    // Goes in as the room in the buffer and comes back as the number of bytes
                    // written, to which the stream is then cut.
                    long written = static_cast<long>(stream.size());
                    int status = 0;
                    // The two coders differ in their pixel type, so the values are copied into a
                    // buffer of that type. Both take the columns before the rows.
                    if (wide) {
                        std::vector<LONGLONG> a(values.begin(), values.end());
                        fits_hcompress64(a.data(), shape.columns, shape.rows, scale, reinterpret_cast<char*>(stream.data()),
                                         &written, &status);
                    } else {
                        std::vector<int> a(values.begin(), values.end());
                        fits_hcompress(a.data(), shape.columns, shape.rows, scale, reinterpret_cast<char*>(stream.data()),
                                       &written, &status);
                    }
                    ASSERT_EQ(status, 0);
                    stream.resize(static_cast<size_t>(written));

                    const auto walk = [&](const uint8_t* bytes, uint64_t count) {
                        return hcompressTileFits(bytes, count, pixels, wide ? 64 : 32);
                    };
                    // Gives the decoder exactly count bytes and exactly the tile's pixels. An
                    // access past either end faults and ends the whole test program, so the trace
                    // of the case is not printed; a status other than 0 is an ordinary failure.
                    const auto decodes = [&](const std::vector<uint8_t>& bytes, size_t count) {
                        const GuardedBytes input(bytes.data(), count);
                        const GuardedBytes output(static_cast<size_t>(pixels) * (wide ? 8 : 4));
                        // The decoder reports the sides and the scale it found in the stream. They
                        // are not compared, as the question here is how far it reads and writes.
                        int sideX = 0, sideY = 0, decodedScale = 0, decodeStatus = 0;
                        if (wide)
                            fits_hdecompress64(input.as<unsigned char>(), 1, output.as<LONGLONG>(), &sideX, &sideY,
                                               &decodedScale, &decodeStatus);
                        else
                            fits_hdecompress(input.as<unsigned char>(), 1, output.as<int>(), &sideX, &sideY,
                                             &decodedScale, &decodeStatus);
                        return decodeStatus == 0;
                    };
                    // The walk needs every byte the encoder wrote, and no more.
                    EXPECT_EQ(shortestAccepted(stream, walk), stream.size());
                    EXPECT_TRUE(decodes(stream, stream.size()));

                    for (int damage = 0; damage < 40; ++damage) {
                        std::vector<uint8_t> damaged = stream;
                        // Flips one to three bits, depending on the damage number. Two flips may
                        // meet on the same bit and cancel out; the stream is then whole again and
                        // has to pass anyway.
                        for (int flips = 0; flips < 1 + damage % 3; ++flips)
                            damaged[static_cast<size_t>(random.below(static_cast<long>(damaged.size())))] ^=
                                static_cast<uint8_t>(1u << random.below(8));
                        // The damaged stream is cut to the shortest length the walk still accepts.
                        // That is the hardest case for the walk: if the decoder wants one byte
                        // more, it meets the guard page.
                        const size_t accepted = shortestAccepted(damaged, walk);
                        if (accepted > damaged.size())
                            continue;
                        ++damagedAccepted;
                        EXPECT_TRUE(decodes(damaged, accepted)) << "damage " << damage;
                    }
                }
            }
        }
    }
    // 2 widths, 8 shapes, 4 kinds of values and 2 scales with 40 damages each make 5120 streams,
    // of which more than 100 have to get through the walk.
    EXPECT_GT(damagedAccepted, 100);
}

TEST(TileStreamsTest, HcompressTilesOnePixelThinAreRefused)
{
    // The decoder's quadrants of such a tile are empty, and it has no room for their codes.
    for (const Shape shape : {Shape{1, 16}, Shape{16, 1}}) {
        // Sixteen pixels for either shape, the same number the walk is told below, so the refusal
        // cannot come from a wrong pixel count.
        std::vector<int> a(16, 7);
        std::vector<uint8_t> stream(1000);
        long written = static_cast<long>(stream.size());
        int status = 0;
        fits_hcompress(a.data(), shape.columns, shape.rows, 0, reinterpret_cast<char*>(stream.data()), &written, &status);
        // The encoder writes such a tile without complaint, so the refusal is left to the walk.
        ASSERT_EQ(status, 0);
        EXPECT_FALSE(hcompressTileFits(stream.data(), static_cast<uint64_t>(written), 16, 32));
    }
}

TEST(TileStreamsTest, RiceWalkReadsWhatTheDecoderReads)
{
    samples::SampleRandom random(0x21CE);
    int damagedAccepted = 0;
    for (const int bytePix : {1, 2, 4}) {
        // 31, 32 and 33 lie around the block of 32: a short block, a full one, and a full one
        // followed by a block of a single pixel.
        for (const int64_t pixels : {1, 31, 32, 33, 1000, 4096}) {
            for (const int blockSize : {16, 32}) {
                for (int kind = 0; kind < 4; ++kind) {
                    SCOPED_TRACE(testing::Message() << bytePix << " bytes, " << pixels << " pixels, blocks of "
                                                    << blockSize << ", values " << kind);
                    // One bit less than the sample has, since the encoders take signed values: 2^7
                    // = 128 for one byte, 2^15 = 32768 for two and 2^31 for four.
                    const int64_t range = bytePix == 4 ? int64_t{1} << 31 : int64_t{1} << (8 * bytePix - 1);
                    const std::vector<int64_t> values = tileValues(random, pixels, kind, range);
                    std::vector<uint8_t> stream(static_cast<size_t>(pixels * 5 + 64));
                    const int capacity = static_cast<int>(stream.size());
                    const int n = static_cast<int>(pixels);
                    int written = 0;
                    // There is an encoder for each sample size. They return the number of bytes
                    // written, and anything not above 0 fails the assertion that follows.
                    if (bytePix == 1) {
                        std::vector<signed char> a(values.begin(), values.end());
                        written = fits_rcomp_byte(a.data(), n, stream.data(), capacity, blockSize);
                    } else if (bytePix == 2) {
                        std::vector<short> a(values.begin(), values.end());
                        written = fits_rcomp_short(a.data(), n, stream.data(), capacity, blockSize);
                    } else {
                        std::vector<int> a(values.begin(), values.end());
                        written = fits_rcomp(a.data(), n, stream.data(), capacity, blockSize);
                    }
                    ASSERT_GT(written, 0);
                    stream.resize(static_cast<size_t>(written));

                    const RiceParameters parameters{blockSize, bytePix};
                    const auto walk = [&](const uint8_t* bytes, uint64_t count) {
                        return riceTileFits(bytes, count, pixels, parameters);
                    };
                    // As in the Hcompress test, both buffers end at a guard page. The output has
                    // bytePix bytes a pixel, so the decoder must match the encoder chosen above;
                    // another would overrun it.
                    const auto decodes = [&](const std::vector<uint8_t>& bytes, size_t count) {
                        const GuardedBytes input(bytes.data(), count);
                        const GuardedBytes output(static_cast<size_t>(pixels) * static_cast<size_t>(bytePix));
                        unsigned char* c = input.as<unsigned char>();
                        const int clen = static_cast<int>(count);
                        if (bytePix == 1)
                            return fits_rdecomp_byte(c, clen, output.as<unsigned char>(), n, blockSize) == 0;
                        if (bytePix == 2)
                            return fits_rdecomp_short(c, clen, output.as<unsigned short>(), n, blockSize) == 0;
                        return fits_rdecomp(c, clen, output.as<unsigned int>(), n, blockSize) == 0;
                    };
                    EXPECT_EQ(shortestAccepted(stream, walk), stream.size());
                    EXPECT_TRUE(decodes(stream, stream.size()));

                    for (int damage = 0; damage < 40; ++damage) {
                        std::vector<uint8_t> damaged = stream;
                        // One flipped bit per stream. It may fall into the first pixel, a block's
                        // code or the coded differences, and just some of these places change how
                        // many bytes the decoder needs.
                        damaged[static_cast<size_t>(random.below(static_cast<long>(damaged.size())))] ^=
                            static_cast<uint8_t>(1u << random.below(8));
                        const size_t accepted = shortestAccepted(damaged, walk);
                        if (accepted > damaged.size())
                            continue;
                        ++damagedAccepted;
                        EXPECT_TRUE(decodes(damaged, accepted)) << "damage " << damage;
                    }
                }
            }
        }
    }
    // 3 sample sizes, 6 lengths, 2 block sizes and 4 kinds with 40 damages each give 5760 streams.
    EXPECT_GT(damagedAccepted, 100);
}

TEST(TileStreamsTest, RiceBlocksEndWithinCfitsiosInt)
{
    // A first pixel, then block codes of 0: every pixel equals the first.
    const std::vector<uint8_t> stream(16, 0);
    constexpr int64_t pixels = INT32_MAX;
    // A single block ends exactly at INT32_MAX, the last position an int can hold. With blocks of
    // 2^30 + 1 = 1073741825 pixels, the first ends well before that, but the second would end at
    // 2147483650, 3 too far. Sixteen bytes are plenty, because a block with code 0 has no bits
    // after its code.
    EXPECT_TRUE(riceTileFits(stream.data(), stream.size(), pixels, {INT32_MAX, 4}));
    // The second block would end past INT32_MAX, where CFITSIO's int wraps.
    EXPECT_FALSE(riceTileFits(stream.data(), stream.size(), pixels, {(1 << 30) + 1, 4}));
}

TEST(TileStreamsTest, PlioWalkReadsWhatTheDecoderReads)
{
    samples::SampleRandom random(0x9110);
    int damagedAccepted = 0;
    for (const int64_t pixels : {1, 7, 100, 4096}) {
        for (int kind = 0; kind < 4; ++kind) {
            SCOPED_TRACE(testing::Message() << pixels << " pixels, values " << kind);
            // Values stay below 2^24, the most PLIO can code: the constant kind, for instance, is
            // 16777216 / 3 = 5592405.
            std::vector<int64_t> values = tileValues(random, pixels, kind, int64_t{1} << 24);
            std::vector<int> a(values.begin(), values.end());
            std::vector<short> list(static_cast<size_t>(pixels * 3 + 16));
            const int words = pl_p2li(a.data(), 1, list.data(), static_cast<int>(pixels));
            ASSERT_GT(words, 0);
            list.resize(static_cast<size_t>(words));

            // The walk reads the words as the file holds them, big-endian.
            const auto fileBytes = [](const std::vector<short>& words) {
                // Puts the high byte first whatever the machine's own order is: the word 0x1234
                // becomes 0x12, 0x34. The detour through uint16_t keeps the sign of a negative
                // word out of the shift.
                std::vector<uint8_t> bytes;
                for (const short word : words) {
                    bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(word) >> 8));
                    bytes.push_back(static_cast<uint8_t>(word));
                }
                return bytes;
            };
            // The decoder takes words in the machine's order, so it gets the list itself and not
            // the bytes made for the walk. It returns the number of pixels it filled, which must
            // be the whole tile.
            const auto decodes = [&](const std::vector<short>& words, size_t count) {
                const GuardedBytes input(words.data(), count * sizeof(short));
                const GuardedBytes output(static_cast<size_t>(pixels) * sizeof(int));
                return pl_l2pi(input.as<short>(), 1, output.as<int>(), static_cast<int>(pixels)) ==
                       static_cast<int>(pixels);
            };
            // The walk counts in words, not bytes, hence the size of the list. The temporary bytes
            // live until the call has returned.
            ASSERT_TRUE(plioTileFits(fileBytes(list).data(), list.size(), true, pixels));
            EXPECT_TRUE(decodes(list, list.size()));

            for (int damage = 0; damage < 60; ++damage) {
                std::vector<short> damaged = list;
                const size_t at = static_cast<size_t>(random.below(static_cast<long>(damaged.size())));
                // The short is widened to int for the exclusive or and then narrowed again, so bit
                // 15, the sign, can be flipped like the others.
                damaged[at] = static_cast<short>(damaged[at] ^ (1 << random.below(16)));
                // Cut to the words the walk reads.
                const std::vector<uint8_t> bytes = fileBytes(damaged);
                // The same search as shortestAccepted, written out because the length here is in
                // words while the buffer is in bytes. Again, one more than the size means that the
                // walk refused the whole list.
                size_t count = damaged.size() + 1;
                while (count > 0 && plioTileFits(bytes.data(), count - 1, true, pixels))
                    --count;
                if (count > damaged.size())
                    continue;
                ++damagedAccepted;
                EXPECT_TRUE(decodes(damaged, count)) << "damage " << damage;
            }
        }
    }
    // 4 lengths and 4 kinds with 60 damages each make 960 lists, so the minimum is lower than in
    // the tests above.
    EXPECT_GT(damagedAccepted, 50);
}

}  // namespace
