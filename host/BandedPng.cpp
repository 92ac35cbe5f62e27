#include "BandedPng.h"

#include <zlib.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <new>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "AtomicFile.h"

namespace {

// Noisy sensor data has almost no repeats for deflate's matcher to find, so
// what shrinks it is the entropy coding of one filter's residuals. The Up
// filter with Huffman-only coding leaves a file as small as libpng's default
// (within 0.1 % on a 4096 x 4096 star field) in a tenth of the time; Up is
// also the cheapest filter to compute.
constexpr uint8_t filterUp = 2;
constexpr int deflateLevel = 1;  // Huffman-only coding does not look at the level
constexpr int rawDeflateWindow = -15;
constexpr int deflateMemory = 8;

// Bands of about this many bytes keep every thread busy and the bands in
// flight small beside the picture.
constexpr size_t bandBytes = 256 * 1024;
constexpr int bandsInFlightPerThread = 2;

const uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// The zlib stream header: deflate with a 32 KiB window, no dictionary; its
// check bits make the pair a multiple of 31.
const uint8_t zlibHeader[2] = {0x78, 0x01};

void putBigEndian32(uint8_t* out, uint32_t value)
{
    out[0] = static_cast<uint8_t>(value >> 24);
    out[1] = static_cast<uint8_t>(value >> 16);
    out[2] = static_cast<uint8_t>(value >> 8);
    out[3] = static_cast<uint8_t>(value);
}

bool writeChunk(std::FILE* file, const char type[4], const uint8_t* data, size_t size, std::string& message)
{
    uint8_t head[8];
    putBigEndian32(head, static_cast<uint32_t>(size));
    std::copy(type, type + 4, head + 4);
    uLong crc = crc32(0, head + 4, 4);
    if (size > 0)
        crc = crc32_z(crc, data, size);
    uint8_t tail[4];
    putBigEndian32(tail, static_cast<uint32_t>(crc));
    return writeBytes(file, head, sizeof head, message) && writeBytes(file, data, size, message) &&
           writeBytes(file, tail, sizeof tail, message);
}

// One band of rows, filtered and compressed.
struct Band {
    int index = -1;
    bool ready = false;
    bool failed = false;
    bool outOfMemory = false;  // why it failed, when it did
    std::vector<uint8_t> compressed;
    size_t compressedSize = 0;
    uLong adler = 0;
    size_t rawSize = 0;
};

// What one thread needs to encode a band; kept from band to band.
class BandEncoder {
public:
    explicit BandEncoder(const BandedPngSource& picture)
        : picture_(picture), previous_(static_cast<size_t>(picture.bytesPerRow)),
          current_(static_cast<size_t>(picture.bytesPerRow))
    {
        initResult_ = deflateInit2(&stream_, deflateLevel, Z_DEFLATED, rawDeflateWindow, deflateMemory, Z_HUFFMAN_ONLY);
    }
    ~BandEncoder()
    {
        if (initResult_ == Z_OK)
            deflateEnd(&stream_);
    }
    BandEncoder(const BandEncoder&) = delete;
    BandEncoder& operator=(const BandEncoder&) = delete;

    // Rows first to first + rows - 1; the last band ends the deflate stream.
    void encode(int first, int rows, bool last, Band& band)
    {
        const size_t rowBytes = static_cast<size_t>(picture_.bytesPerRow);
        raw_.resize((rowBytes + 1) * static_cast<size_t>(rows));
        // Up subtracts the row above; above the top row there are zeros.
        if (first > 0)
            picture_.packRow(picture_.source, first - 1, previous_.data());
        else
            std::fill(previous_.begin(), previous_.end(), 0);
        uint8_t* out = raw_.data();
        for (int y = first; y < first + rows; ++y) {
            picture_.packRow(picture_.source, y, current_.data());
            *out++ = filterUp;
            for (size_t i = 0; i < rowBytes; ++i)
                out[i] = static_cast<uint8_t>(current_[i] - previous_[i]);
            out += rowBytes;
            previous_.swap(current_);
        }
        band.rawSize = raw_.size();
        band.adler = adler32_z(adler32_z(0, nullptr, 0), raw_.data(), raw_.size());
        band.failed = !compress(last, band);
        band.outOfMemory = initResult_ == Z_MEM_ERROR;
    }

private:
    bool compress(bool last, Band& band)
    {
        if (initResult_ != Z_OK || deflateReset(&stream_) != Z_OK)
            return false;
        // A sync flush ends the band on a byte boundary with an empty stored
        // block: a few bytes beyond deflate's own bound.
        constexpr size_t flushBytes = 16;
        band.compressed.resize(deflateBound(&stream_, static_cast<uLong>(raw_.size())) + flushBytes);
        stream_.next_in = raw_.data();
        stream_.avail_in = static_cast<uInt>(raw_.size());
        stream_.next_out = band.compressed.data();
        stream_.avail_out = static_cast<uInt>(band.compressed.size());
        const int result = deflate(&stream_, last ? Z_FINISH : Z_SYNC_FLUSH);
        band.compressedSize = band.compressed.size() - stream_.avail_out;
        return stream_.avail_in == 0 && (last ? result == Z_STREAM_END : result == Z_OK);
    }

    const BandedPngSource& picture_;
    std::vector<uint8_t> previous_;
    std::vector<uint8_t> current_;
    std::vector<uint8_t> raw_;
    z_stream stream_{};
    int initResult_ = Z_OK;  // what zlib answered when the stream was made
};

// Bands are taken in order by the workers and written in order by the
// caller's thread, with a bounded number in flight.
class BandPipeline {
public:
    BandPipeline(const BandedPngSource& picture, int threads) : picture_(picture)
    {
        rowsPerBand_ = std::max(1, static_cast<int>(bandBytes / static_cast<size_t>(picture.bytesPerRow + 1)));
        bandCount_ = (picture.height + rowsPerBand_ - 1) / rowsPerBand_;
        slots_.resize(static_cast<size_t>(std::max(1, threads) * bandsInFlightPerThread));
    }

    bool write(std::FILE* file, int threads, const std::function<void(int, int)>& progress, std::string& message)
    {
        bool written = writeChunk(file, "IDAT", zlibHeader, sizeof zlibHeader, message);
        uLong adler = adler32_z(0, nullptr, 0);
        // The encoders are made here, so that a failure to make one is this
        // thread's; a thread that cannot be started leaves its band to the others.
        std::vector<std::unique_ptr<BandEncoder>> encoders;
        for (int t = 0; t < std::max(threads, 1); ++t)
            encoders.push_back(std::make_unique<BandEncoder>(picture_));
        std::vector<std::thread> workers;
        // Reserved first: a joinable thread must never be dropped by a vector that failed to grow.
        workers.reserve(static_cast<size_t>(std::max(threads, 1)));
        for (int t = 0; t < threads && threads > 1; ++t) {
            try {
                workers.emplace_back([this, &encoders, t] { work(*encoders[static_cast<size_t>(t)]); });
            } catch (const std::system_error&) {
                break;
            }
        }
        if (workers.empty()) {
            Band band;
            for (int b = 0; b < bandCount_ && written; ++b) {
                encodeBand(*encoders[0], b, band);
                written = writeBand(file, b, band, adler, progress, message);
            }
        } else {
            for (int b = 0; b < bandCount_ && written; ++b) {
                Band& band = slot(b);
                {
                    std::unique_lock<std::mutex> lock(mutex_);
                    changed_.wait(lock, [&] { return band.index == b && band.ready; });
                }
                written = writeBand(file, b, band, adler, progress, message);
                std::lock_guard<std::mutex> lock(mutex_);
                band.ready = false;
                band.index = -1;
                ++written_;
                stopped_ = !written;
                changed_.notify_all();
            }
            for (std::thread& worker : workers)
                worker.join();
        }
        uint8_t trailer[4];
        putBigEndian32(trailer, static_cast<uint32_t>(adler));
        return written && writeChunk(file, "IDAT", trailer, sizeof trailer, message);
    }

private:
    Band& slot(int band) { return slots_[static_cast<size_t>(band) % slots_.size()]; }

    void encodeBand(BandEncoder& encoder, int b, Band& band)
    {
        const int first = b * rowsPerBand_;
        const int rows = std::min(rowsPerBand_, picture_.height - first);
        encoder.encode(first, rows, b == bandCount_ - 1, band);
    }

    bool writeBand(std::FILE* file, int b, const Band& band, uLong& adler, const std::function<void(int, int)>& progress,
                   std::string& message)
    {
        if (band.failed) {
            message = band.outOfMemory ? "not enough memory" : "zlib cannot compress the picture";
            return false;
        }
        adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.rawSize));
        if (!writeChunk(file, "IDAT", band.compressed.data(), band.compressedSize, message))
            return false;
        if (progress)
            progress(std::min(picture_.height, (b + 1) * rowsPerBand_), picture_.height);
        return true;
    }

    void work(BandEncoder& encoder)
    {
        for (;;) {
            int b = 0;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [&] {
                    return stopped_ || next_ >= bandCount_ ||
                           (next_ < written_ + static_cast<int>(slots_.size()) && slot(next_).index < 0);
                });
                if (stopped_ || next_ >= bandCount_)
                    return;
                b = next_++;
                slot(b).index = b;
            }
            Band& band = slot(b);
            // A band that cannot be had (no memory for it) fails the file.
            try {
                encodeBand(encoder, b, band);
            } catch (const std::bad_alloc&) {
                band.failed = true;
                band.outOfMemory = true;
            }
            std::lock_guard<std::mutex> lock(mutex_);
            band.ready = true;
            changed_.notify_all();
        }
    }

    const BandedPngSource& picture_;
    int rowsPerBand_ = 1;
    int bandCount_ = 0;
    std::vector<Band> slots_;
    std::mutex mutex_;
    std::condition_variable changed_;
    int next_ = 0;     // the next band to encode
    int written_ = 0;  // bands in the file
    bool stopped_ = false;
};

}  // namespace

bool writeBandedPng(const BandedPngSource& picture, std::FILE* file, int threads,
                    const std::function<void(int rows, int total)>& progress, std::string& message)
{
    uint8_t header[13];
    putBigEndian32(header, static_cast<uint32_t>(picture.width));
    putBigEndian32(header + 4, static_cast<uint32_t>(picture.height));
    header[8] = static_cast<uint8_t>(picture.depth);
    header[9] = static_cast<uint8_t>(picture.colourType);
    header[10] = 0;  // deflate
    header[11] = 0;  // adaptive filtering, one filter byte per row
    header[12] = 0;  // not interlaced
    BandPipeline pipeline(picture, threads);
    return writeBytes(file, pngSignature, sizeof pngSignature, message) &&
           writeChunk(file, "IHDR", header, sizeof header, message) && pipeline.write(file, threads, progress, message) &&
           writeChunk(file, "IEND", nullptr, 0, message);
}
