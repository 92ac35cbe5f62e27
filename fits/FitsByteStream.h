// The bytes of a FITS file read front to back by the module's own structure
// checks: the file itself, or the first member of a gzip-compressed file
// inflated on the fly. The file is opened once; CFITSIO later reads a
// plain file's data through the same handle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

class ByteChunks;

class FitsByteStream {
public:
    enum class Kind { plain, gzip, unreadable, otherCompression };

    // Opens the path literally, as CFITSIO's disk-file open does.
    explicit FitsByteStream(const char* path);
    ~FitsByteStream();
    FitsByteStream(const FitsByteStream&) = delete;
    FitsByteStream& operator=(const FitsByteStream&) = delete;

    Kind kind() const { return kind_; }

    // Reads up to count bytes and answers how many arrived; fewer means the
    // stream ended, or a compressed stream was damaged.
    size_t read(uint8_t* destination, size_t count);
    // Passes over count bytes; false when the stream ends before them.
    bool skip(uint64_t count) { return skipUpTo(count) == count; }
    // Passes over up to count bytes and answers how many there were.
    uint64_t skipUpTo(uint64_t count);
    uint64_t position() const { return position_; }
    // While a sink is given, every byte read or passed over is appended to it.
    void keepInto(ByteChunks* sink) { sink_ = sink; }
    // Whether the stream ends soundly here: a gzip member that holds no
    // more and whose trailer holds. A plain file may go on: what follows is
    // never read.
    bool endsHere();

    // A plain file's own bytes, wherever the stream is; false when they
    // cannot all be read.
    bool readFileAt(uint64_t offset, uint8_t* destination, size_t count);

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    struct Inflater;

    size_t readInflated(uint8_t* destination, size_t count);
    bool seekFile(uint64_t offset);

    Kind kind_ = Kind::unreadable;
    std::unique_ptr<std::FILE, FileCloser> file_;
    uint64_t fileSize_ = 0;
    uint64_t filePosition_ = 0;  // where the handle stands in the file
    uint64_t position_ = 0;      // where the stream stands
    std::unique_ptr<Inflater> inflater_;
    ByteChunks* sink_ = nullptr;
};
