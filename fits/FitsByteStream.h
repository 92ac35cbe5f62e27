// The bytes of a FITS file as CFITSIO will see them, read front to back by
// the module's own structure checks: the file itself, or the first member of
// a gzip-compressed file inflated on the fly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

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
    bool skip(uint64_t count);
    uint64_t position() const { return position_; }

    // Reads a gzip stream to its end and answers whether the size CFITSIO
    // reserves before it inflates the file, worked out from the file's last
    // four bytes as CFITSIO does, is the size the stream really inflates to.
    // A plain file has nothing to check.
    bool sizeClaimHolds();

private:
    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    struct Inflater;

    size_t readInflated(uint8_t* destination, size_t count);

    Kind kind_ = Kind::unreadable;
    std::unique_ptr<std::FILE, FileCloser> file_;
    uint64_t fileSize_ = 0;
    uint64_t position_ = 0;
    uint32_t trailerSize_ = 0;  // the file's last four bytes, little-endian
    std::unique_ptr<Inflater> inflater_;
};
