#include "StructureCheck.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CheckedImage.h"
#include "CompressedImageCheck.h"
#include "FitsByteStream.h"
#include "HeaderCards.h"
#include "StructureRules.h"

namespace {

using Value = HeaderCards::Value;

constexpr int64_t largestAxisCount = 999;
// The headers of one file together: some 400,000 cards, far more than any
// real file holds. They are kept for CFITSIO, so a file of nothing but
// header blocks must not grow without end.
constexpr size_t largestHeaderBytes = size_t{32} << 20;

bool add(int64_t& sum, int64_t term)
{
    if (term > largestSize - sum)
        return false;
    sum += term;
    return true;
}

// Reads the cards of one header from its first block on, and adds its
// blocks as CFITSIO is to read them to the image, blank after the END
// card; false when the stream ends before the END card or the file's
// headers grow longer than any real file's.
bool readHeader(CheckedImage& image, std::vector<uint8_t>& block, HeaderCards& cards, size_t& headerBytes)
{
    for (;;) {
        headerBytes += blockBytes;
        if (headerBytes > largestHeaderBytes)
            return false;
        for (size_t card = 0; card < blockBytes; card += HeaderCards::cardLength)
            if (cards.add(reinterpret_cast<const char*>(block.data() + card))) {
                std::string blocks = cards.served();
                blocks.resize(static_cast<size_t>(paddedToBlocks(static_cast<int64_t>(blocks.size()))), ' ');
                image.addHeader(blocks);
                return true;
            }
        if (image.stream().read(block.data(), blockBytes) != blockBytes)
            return false;
    }
}

// Where an HDU's data lies and who reads it.
struct HduLayout {
    int64_t dataBytes = 0;  // the data the header declares, which the file must hold
    // Where CFITSIO ends the data, before the padding: a binary table's
    // heap start and PCOUNT place its next HDU.
    int64_t extent = 0;
    bool compressed = false;
    bool table = false;  // a table CFITSIO reads no data of
    int64_t rowWidth = 0;
    int64_t rows = 0;
    int64_t pcount = 0;
};

// The keywords every HDU is structured by, and the layout of its data.
StructureVerdict checkHeader(const HeaderCards& cards, bool primary, HduLayout& layout)
{
    using Verdict = StructureVerdict;
    int64_t bitpix = 0;
    int64_t axisCount = 0;
    int64_t pcount = 0;
    int64_t gcount = 1;
    int64_t ignored = 0;
    bool groups = false;
    std::string extension;
    if (!cards.readsOneWay() || !requiredInteger(cards, "BITPIX", -64, 64, bitpix) || !isSampleBitpix(bitpix) ||
        !requiredInteger(cards, "NAXIS", 0, largestAxisCount, axisCount) ||
        !optionalInteger(cards, "PCOUNT", 0, largestSize, pcount) ||
        !optionalInteger(cards, "GCOUNT", 0, largestAxis, gcount) ||
        !optionalInteger(cards, "BLANK", INT64_MIN, INT64_MAX, ignored) ||
        cards.logical("GROUPS", groups) == Value::invalid ||
        (!primary && cards.text("XTENSION", extension) != Value::valid))
        return Verdict::damaged;
    // CFITSIO's ffrhdu skips blanks in front of the extension's type, and its ffgphd does not.
    if (!extension.empty() && extension[0] == ' ')
        return Verdict::damaged;

    int64_t axes[2] = {0, 0};
    int64_t pixels = axisCount > 0 ? 1 : 0;
    for (int64_t axis = 1; axis <= axisCount; ++axis) {
        int64_t side = 0;
        if (!requiredInteger(cards, "NAXIS" + std::to_string(axis), 0, largestAxis, side))
            return Verdict::damaged;
        if (axis <= 2)
            axes[axis - 1] = side;
        // Random groups mark themselves by an empty first axis.
        if (!(axis == 1 && side == 0 && groups) && !multiply(pixels, side))
            return Verdict::damaged;
    }
    const auto integerHolds = [&](const std::string& keyword) { return cards.integer(keyword, ignored) != Value::invalid; };
    if (!familyHolds(cards, "NAXIS", integerHolds))
        return Verdict::damaged;

    int64_t dataBytes = pixels;
    if (!add(dataBytes, pcount) || !multiply(dataBytes, gcount) || !multiply(dataBytes, bitpix < 0 ? -bitpix / 8 : bitpix / 8))
        return Verdict::damaged;
    layout.dataBytes = dataBytes;
    layout.extent = dataBytes;

    // CFITSIO compares the type as it is written.
    const bool binaryTable = extension == "BINTABLE" || extension == "A3DTABLE" || extension == "3DTABLE";
    if (binaryTable || extension == "TABLE") {
        // CFITSIO reads a table's required keywords by their position and,
        // when one of them is not where it looks, can go on with its field
        // count unset and allocate by it.
        if (!cards.leadsWith({"XTENSION", "BITPIX", "NAXIS", "NAXIS1", "NAXIS2", "PCOUNT", "GCOUNT", "TFIELDS"}) ||
            !optionalInteger(cards, "TFIELDS", 0, largestFieldCount, ignored) ||
            !familyHolds(cards, "TBCOL", [&](const std::string& keyword) {
                return optionalInteger(cards, keyword, 1, largestAxis, ignored);
            }))
            return Verdict::damaged;
        layout.table = true;
    }
    if (binaryTable) {
        // CFITSIO's ffbinit puts the next HDU behind the heap start plus
        // PCOUNT, and the walk goes where it does. The heap must start
        // within the data, as the standard has it, so that this place lies
        // no nearer than the end of the data the check reads.
        const int64_t tableBytes = dataBytes - pcount;
        int64_t heapStart = tableBytes;
        if (!optionalInteger(cards, "THEAP", tableBytes, dataBytes, heapStart))
            return Verdict::damaged;
        layout.extent = heapStart + pcount;
    }
    bool compressed = false;
    if (binaryTable && cards.logical("ZIMAGE", compressed) == Value::invalid)
        return Verdict::damaged;
    // A table of tiles has one byte per element and one group.
    if (compressed && (bitpix != 8 || axisCount != 2 || gcount != 1))
        return Verdict::damaged;
    layout.compressed = compressed;
    layout.table = layout.table && !compressed;
    layout.rowWidth = axes[0];
    layout.rows = axes[1];
    layout.pcount = pcount;
    return Verdict::sound;
}

bool startsWith(const std::vector<uint8_t>& block, const char* keyword)
{
    return std::memcmp(block.data(), keyword, std::strlen(keyword)) == 0;
}

// Reads one HDU's data and adds the HDU to the image; ended tells whether
// the stream ended in the padding of its last block, which makes it the
// last HDU.
StructureVerdict checkHdu(CheckedImage& image, const HeaderCards& cards, bool primary, bool& ended)
{
    using Verdict = StructureVerdict;
    FitsByteStream& stream = image.stream();
    HduLayout layout;
    if (checkHeader(cards, primary, layout) != Verdict::sound)
        return Verdict::damaged;

    // A gzip file's data is kept as it is inflated, but not the data of
    // tables, which CFITSIO never reads.
    const uint64_t dataStart = stream.position();
    const uint64_t keptStart = image.kept().size();
    const bool keep = stream.kind() == FitsByteStream::Kind::gzip && !layout.table;
    stream.keepInto(keep ? &image.kept() : nullptr);
    const Verdict verdict =
        layout.compressed
            ? checkCompressedData(stream, cards, layout.rowWidth, layout.rows, layout.pcount, layout.dataBytes)
            : stream.skip(static_cast<uint64_t>(layout.dataBytes)) ? Verdict::sound : Verdict::damaged;
    stream.keepInto(nullptr);
    if (verdict != Verdict::sound)
        return Verdict::damaged;

    const uint64_t dataBytes = static_cast<uint64_t>(layout.dataBytes);
    if (layout.table)
        image.addZeros(dataBytes);
    else if (keep)
        image.addKeptBytes(keptStart, dataBytes);
    else
        image.addFileBytes(dataStart, dataBytes);
    // CFITSIO reads whole blocks: a last one the file leaves short is
    // given to it padded with zeros.
    const uint64_t rest = static_cast<uint64_t>(paddedToBlocks(std::max(layout.dataBytes, layout.extent))) - dataBytes;
    image.addZeros(rest);
    ended = stream.skipUpTo(rest) < rest;
    return Verdict::sound;
}

}  // namespace

StructureVerdict checkStructure(CheckedImage& image)
{
    using Verdict = StructureVerdict;
    FitsByteStream& stream = image.stream();
    if (stream.kind() != FitsByteStream::Kind::plain && stream.kind() != FitsByteStream::Kind::gzip)
        return Verdict::notFits;

    std::vector<uint8_t> block(blockBytes);
    size_t headerBytes = 0;
    HeaderCards primary;
    if (stream.read(block.data(), blockBytes) != blockBytes || !startsWith(block, "SIMPLE  ") ||
        !readHeader(image, block, primary, headerBytes))
        return Verdict::notFits;
    bool ended = false;
    if (checkHdu(image, primary, true, ended) != Verdict::sound)
        return Verdict::damaged;

    // CFITSIO reads on while a whole block follows; it takes the block for
    // another HDU only when it starts with XTENSION. It is given nothing
    // behind the last HDU, and a gzip stream must end there, within the
    // block that shows no HDU follows: the headers say how much there is
    // to inflate.
    while (!ended && stream.read(block.data(), blockBytes) == blockBytes && startsWith(block, "XTENSION")) {
        HeaderCards extension;
        if (!readHeader(image, block, extension, headerBytes) ||
            checkHdu(image, extension, false, ended) != Verdict::sound)
            return Verdict::damaged;
    }
    return stream.endsHere() ? Verdict::sound : Verdict::damaged;
}
