// The archive layout that the host's reader relies on.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ResourceArchive.h"

namespace {

// The top byte is widened to unsigned before its shift, as it could otherwise reach the sign bit
// of an int.
uint32_t little32(const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

TEST(ResourceArchive, DirectoryThenDataOnFourByteBoundaries)
{
    ResourceArchive archive;
    archive.add(0x50495043, 16000, {1, 2, 3, 4, 5});
    archive.add(0x53545220, 7, {});
    archive.add(0x53545220, -2, {6, 7, 8});
    std::vector<uint8_t> bytes = archive.bytes();

    ASSERT_EQ(bytes.size(), 71u);  // 12 + 3 * 16, 5 data bytes, 3 of padding, 3 data bytes
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "KVRA");
    EXPECT_EQ(little32(bytes, 4), 1u);
    EXPECT_EQ(little32(bytes, 8), 3u);
    // Type, id, offset and length, in the order of adding. Data starts at 12 + 3 * 16 = 60; five
    // bytes end at 65 and the next offset is rounded up to 68. The empty entry takes no room, so
    // the third shares its offset. The id -2 is stored in two's complement.
    const uint32_t entries[3][4] = {
        {0x50495043, 16000, 60, 5},
        {0x53545220, 7, 68, 0},
        {0x53545220, 0xFFFFFFFE, 68, 3},
    };
    // For example, the length of the third entry lies at 12 + 32 + 12 = 56.
    for (size_t i = 0; i < 3; ++i)
        for (size_t field = 0; field < 4; ++field)
            EXPECT_EQ(little32(bytes, 12 + 16 * i + 4 * field), entries[i][field]) << "entry " << i;
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 60, bytes.begin() + 65), (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 65, bytes.begin() + 68), (std::vector<uint8_t>{0, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 68, bytes.end()), (std::vector<uint8_t>{6, 7, 8}));
}

TEST(ResourceArchive, RefusesATypeAndIdTwice)
{
    ResourceArchive archive;
    archive.add(0x50495043, 16000, {1});
    // The same id under another type is accepted; only the pair has to be unique.
    archive.add(0x41455445, 16000, {2});
    EXPECT_THROW(archive.add(0x50495043, 16000, {3}), std::invalid_argument);
}

}  // namespace
