// A FITS file as CFITSIO is given it, once the structure check has read
// it: each header as the check read it, the data from the file's own
// bytes (or, for a gzip file, from the bytes the check inflated), and
// zeros where the file holds nothing CFITSIO may read: the padding of a
// last block the file leaves short, the data of tables that hold no image.
// It ends after the last HDU the check walked, so CFITSIO reaches nothing
// the check did not read. The file is opened once, here, so it cannot be
// swapped between the check and CFITSIO's reading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ByteChunks.h"
#include "FitsByteStream.h"

class CheckedImage {
public:
    explicit CheckedImage(const char* path) : stream_(path) {}
    CheckedImage(const CheckedImage&) = delete;
    CheckedImage& operator=(const CheckedImage&) = delete;

    // What the check reads the file through.
    FitsByteStream& stream() { return stream_; }
    // Where the check keeps the bytes it inflates for CFITSIO.
    ByteChunks& kept() { return kept_; }

    // The next bytes of the image, in order: a header's blocks, count
    // bytes of the plain file from offset, count kept bytes from offset,
    // or zeros.
    void addHeader(const std::string& blocks);
    void addFileBytes(uint64_t offset, uint64_t count) { addSegment(Source::file, offset, count); }
    void addKeptBytes(uint64_t offset, uint64_t count) { addSegment(Source::kept, offset, count); }
    void addZeros(uint64_t count) { addSegment(Source::zeros, 0, count); }

    uint64_t size() const { return size_; }
    // Copies count bytes from offset; false when they are not all there.
    bool read(uint64_t offset, uint8_t* destination, size_t count);

private:
    enum class Source { file, kept, zeros };
    struct Segment {
        uint64_t start;  // in the image
        uint64_t count;
        Source source;
        uint64_t from;  // in the file or among the kept bytes
    };

    void addSegment(Source source, uint64_t from, uint64_t count);

    FitsByteStream stream_;
    ByteChunks kept_;
    std::vector<Segment> segments_;
    uint64_t size_ = 0;
};
