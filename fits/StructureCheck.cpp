#include "StructureCheck.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CompressedImageCheck.h"
#include "FitsByteStream.h"
#include "HeaderCards.h"
#include "StructureRules.h"

namespace {

using Value = HeaderCards::Value;

constexpr int64_t largestAxisCount = 999;

bool add(int64_t& sum, int64_t term)
{
    if (term > largestSize - sum)
        return false;
    sum += term;
    return true;
}

// Reads the cards of one header from its first block on; false when the
// stream ends before the END card.
bool readHeader(FitsByteStream& stream, std::vector<uint8_t>& block, HeaderCards& cards)
{
    for (;;) {
        for (size_t card = 0; card < blockBytes; card += HeaderCards::cardLength)
            if (cards.add(reinterpret_cast<const char*>(block.data() + card)))
                return true;
        if (stream.read(block.data(), blockBytes) != blockBytes)
            return false;
    }
}

// The keywords every HDU is structured by, the data size they give, and
// the data behind the header.
StructureVerdict checkHdu(FitsByteStream& stream, const HeaderCards& cards, bool primary)
{
    using Verdict = StructureVerdict;
    int64_t bitpix = 0;
    int64_t axisCount = 0;
    int64_t pcount = 0;
    int64_t gcount = 1;
    int64_t ignored = 0;
    bool groups = false;
    std::string extension;
    if (cards.hasDuplicate() || !requiredInteger(cards, "BITPIX", -64, 64, bitpix) || !isSampleBitpix(bitpix) ||
        !requiredInteger(cards, "NAXIS", 0, largestAxisCount, axisCount) ||
        !optionalInteger(cards, "PCOUNT", 0, largestSize, pcount) ||
        !optionalInteger(cards, "GCOUNT", 0, largestAxis, gcount) ||
        !optionalInteger(cards, "BLANK", INT64_MIN, INT64_MAX, ignored) ||
        cards.logical("GROUPS", groups) == Value::invalid ||
        (!primary && cards.text("XTENSION", extension) != Value::valid))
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

    extension = upper(extension);
    const bool binaryTable = extension == "BINTABLE" || extension == "A3DTABLE" || extension == "3DTABLE";
    if (binaryTable || extension == "TABLE") {
        // CFITSIO reads a table's required keywords by their position and,
        // when one of them is not where it looks, can go on with its field
        // count unset and allocate by it.
        if (!cards.leadsWith({"XTENSION", "BITPIX", "NAXIS", "NAXIS1", "NAXIS2", "PCOUNT", "GCOUNT", "TFIELDS"}) ||
            !optionalInteger(cards, "TFIELDS", 0, largestFieldCount, ignored) ||
            !optionalInteger(cards, "THEAP", 0, largestSize, ignored) ||
            !familyHolds(cards, "TBCOL", [&](const std::string& keyword) {
                return optionalInteger(cards, keyword, 1, largestAxis, ignored);
            }))
            return Verdict::damaged;
    }
    bool compressed = false;
    if (binaryTable && cards.logical("ZIMAGE", compressed) == Value::invalid)
        return Verdict::damaged;
    // A table of tiles has one byte per element and one group.
    if (compressed && (bitpix != 8 || axisCount != 2 || gcount != 1))
        return Verdict::damaged;
    if (compressed)
        return checkCompressedData(stream, cards, axes[0], axes[1], pcount, dataBytes);
    return stream.skip(static_cast<uint64_t>(paddedToBlocks(dataBytes))) ? Verdict::sound : Verdict::damaged;
}

bool startsWith(const std::vector<uint8_t>& block, const char* keyword)
{
    return std::memcmp(block.data(), keyword, std::strlen(keyword)) == 0;
}

}  // namespace

StructureVerdict checkStructure(const char* path)
{
    using Verdict = StructureVerdict;
    FitsByteStream stream(path);
    if (stream.kind() != FitsByteStream::Kind::plain && stream.kind() != FitsByteStream::Kind::gzip)
        return Verdict::notFits;

    std::vector<uint8_t> block(blockBytes);
    HeaderCards primary;
    if (stream.read(block.data(), blockBytes) != blockBytes || !startsWith(block, "SIMPLE  ") ||
        !readHeader(stream, block, primary))
        return Verdict::notFits;
    if (checkHdu(stream, primary, true) != Verdict::sound)
        return Verdict::damaged;

    // CFITSIO reads on while a whole block follows; it takes the block for
    // another HDU only when it starts with XTENSION.
    while (stream.read(block.data(), blockBytes) == blockBytes && startsWith(block, "XTENSION")) {
        HeaderCards extension;
        if (!readHeader(stream, block, extension) || checkHdu(stream, extension, false) != Verdict::sound)
            return Verdict::damaged;
    }
    return stream.sizeClaimHolds() ? Verdict::sound : Verdict::damaged;
}
