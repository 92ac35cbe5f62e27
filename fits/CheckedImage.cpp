/*
 * Builds the image as a list of segments laid end to end, each naming where its bytes lie, and
 * answers reads by walking that list. Header text is copied into the same kept store that holds
 * inflated data, so both are read back alike.
 */
#include "CheckedImage.h"

#include <algorithm>
#include <cstring>
#include <string>

void CheckedImage::addHeader(const std::string& blocks)
{
    // Taken before the append, which moves size() past the header.
    const uint64_t from = kept_.size();
    kept_.append(reinterpret_cast<const uint8_t*>(blocks.data()), blocks.size());
    addKeptBytes(from, blocks.size());
}

void CheckedImage::addSegment(Source source, uint64_t from, uint64_t count)
{
    if (count == 0)
        return;
    segments_.push_back({size_, count, source, from});
    size_ += count;
}

bool CheckedImage::read(uint64_t offset, uint8_t* destination, size_t count)
{
    // Subtracting after the first test avoids offset + count, which could wrap.
    if (offset > size_ || count > size_ - offset)
        return false;
    // An offset equal to size_ gets this far, even with no segments to search.
    if (count == 0)
        return true;
    // The last segment that starts at or before offset.
    auto segment = std::upper_bound(segments_.begin(), segments_.end(), offset,
                                    [](uint64_t at, const Segment& s) { return at < s.start; }) -
                   1;
    while (count > 0) {
        // Nonzero only in the first segment touched; later ones are entered at their start.
        const uint64_t within = offset - segment->start;
        const size_t part = static_cast<size_t>(std::min<uint64_t>(count, segment->count - within));
        switch (segment->source) {
        case Source::file:
            if (!stream_.readFileAt(segment->from + within, destination, part))
                return false;
            break;
        case Source::kept: kept_.copy(segment->from + within, destination, part); break;
        case Source::zeros: std::memset(destination, 0, part); break;
        }
        offset += part;
        destination += part;
        count -= part;
        ++segment;
    }
    return true;
}
