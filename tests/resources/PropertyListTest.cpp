// The property list as the host walks it: header, fifteen properties by
// their length fields and padding, and each property's bytes.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "PropertyList.h"

namespace {

// Taking the array by reference keeps zero bytes inside the literal, where a plain const char*
// would end at the first one. Only the terminator is dropped: "\x01\x00" gives two bytes.
template <size_t n>
std::string raw(const char (&bytes)[n])
{
    return std::string(bytes, n - 1);
}

// Each char is made unsigned first, since a signed one above 0x7F would spread its sign over the
// higher bytes. The caller makes sure that four bytes exist at the offset.
uint32_t little32(const std::string& bytes, size_t at)
{
    return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 |
           static_cast<uint8_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
}

struct Property {
    std::string vendor;  // as stored: the code's characters reversed
    std::string key;     // as the code reads
    uint32_t id;
    std::string data;    // without padding
};

// The walk a host makes. Fails the test where a length leads astray.
std::vector<Property> walk(const std::string& list)
{
    // ASSERT macros need a function returning void, so failures are recorded with EXPECT or
    // ADD_FAILURE and the properties read so far are returned.
    std::vector<Property> properties;
    EXPECT_GE(list.size(), 10u);
    if (list.size() < 10)
        return properties;
    EXPECT_EQ(list.substr(0, 6), raw("\x01\x00\x00\x00\x00\x00"));
    uint32_t count = little32(list, 6);
    size_t at = 10;
    for (uint32_t i = 0; i < count; ++i) {
        // Vendor, key, id and length take four bytes each, 16 before the data.
        if (at + 16 > list.size()) {
            ADD_FAILURE() << "property " << i << " header runs past the end at " << at;
            return properties;
        }
        Property property;
        property.vendor = list.substr(at, 4);
        std::string storedKey = list.substr(at + 4, 4);
        property.key = std::string(storedKey.rbegin(), storedKey.rend());
        property.id = little32(list, at + 8);
        uint32_t length = little32(list, at + 12);
        // Data is padded to a multiple of four: 14 bytes occupy (14 + 3) / 4 * 4 = 16. The length
        // field counts the data without the padding.
        size_t padded = (length + 3u) / 4 * 4;
        if (at + 16 + padded > list.size()) {
            ADD_FAILURE() << "property " << property.key << " runs past the end";
            return properties;
        }
        property.data = list.substr(at + 16, length);
        EXPECT_EQ(list.substr(at + 16 + length, padded - length), std::string(padded - length, '\0'))
            << "padding of " << property.key;
        properties.push_back(property);
        at += 16 + padded;
    }
    // A count that is too low, or stray bytes after the last property, leaves the position short
    // of the end.
    EXPECT_EQ(at, list.size()) << "the walk ends before the end of the list";
    return properties;
}

std::string listText()
{
    std::vector<uint8_t> bytes = propertyListBytes();
    return std::string(bytes.begin(), bytes.end());
}

TEST(PropertyList, WalkOfFifteenPropertiesEndsExactlyAtTheEnd)
{
    std::vector<Property> properties = walk(listText());
    ASSERT_EQ(properties.size(), 15u);
    for (const Property& property : properties) {
        EXPECT_EQ(property.vendor, "XVK4") << property.key;
        EXPECT_EQ(property.id, 0u) << property.key;
    }
}

TEST(PropertyList, EveryPropertyHoldsItsBytes)
{
    const std::string extensions = "FITSFIT FTS ";
    std::string channels = raw("\x01\x00");
    // One 16-bit value of 1 and eleven of 24, 24 bytes in all.
    for (int i = 0; i < 11; ++i)
        channels += raw("\x18\x00");
    // The order counts too, as entries are compared by index. The name literal is split after \x0c
    // because a hex escape would otherwise take in the F that follows.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"kind", "FVK4"},
        {"name", raw("\x0c" "FITS Veyrant\0")},
        {"vers", raw("\x00\x00\x01\x00")},
        {"wx86", raw("PluginMain\0\0")},
        {"hstm", ""},  // below: it carries the module's own identifier
        {"mode", raw("\xFF\xC0\x00\x00")},
        {"enbl", raw("true\0\0\0\0")},
        {"ms32", raw("\xFF\xFF\xFF\x7F\xFF\xFF\xFF\x7F")},
        {"mxsz", raw("\xFF\x7F\xFF\x7F")},
        {"mxch", channels},
        {"fmTC", "STIFXVK4"},
        {"RdEx", extensions},
        {"fftE", extensions},
        {"fmtf", raw("\x66\x00\x00\x00")},
        {"fmip", raw("\x00\x00\x00\x00")},
    };
    std::vector<Property> properties = walk(listText());
    ASSERT_EQ(properties.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(properties[i].key, expected[i].first);
        if (expected[i].first != "hstm") {
            EXPECT_EQ(properties[i].data, expected[i].second) << expected[i].first;
        }
    }
}

TEST(PropertyList, TerminologyLinkNamesTheClassAndAnIdentifier)
{
    std::vector<Property> properties = walk(listText());
    // The link is the fifth property, the one the test above leaves out of its data comparison.
    ASSERT_GT(properties.size(), 4u);
    const std::string& link = properties[4].data;
    // 14 fixed bytes, 36 of identifier text and 6 zeros. 56 is a multiple of four, so no padding
    // follows.
    ASSERT_EQ(link.size(), 56u);
    EXPECT_EQ(link.substr(0, 14), raw("\x00\x00\x00\x00" "Pxet" "llun" "\x80\x3E"));
    std::string id = link.substr(14, 36);
    for (size_t i = 0; i < id.size(); ++i) {
        // Dashes split the identifier into groups of 8, 4, 4, 4 and 12 hexadecimal digits; the
        // digits themselves are left open.
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        EXPECT_TRUE(dash ? id[i] == '-' : std::isxdigit(static_cast<unsigned char>(id[i])) != 0) << id;
    }
    EXPECT_EQ(link.substr(50), std::string(6, '\0'));
}

}  // namespace
