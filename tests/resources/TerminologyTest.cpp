#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Terminology.h"

namespace {

TEST(Terminology, EveryByte)
{
    // Texts behind one length byte; codes stored as little-endian values,
    // so their characters stand reversed.
    const char expected[] =
        "\x01\x00" "\x01\x00" "\x00\x00" "\x00\x00" "\x01\x00"  // reserved, version 1.0, language, script, suites
        "\x05" "Quarn" "\x00" "4Kds"                              // vendor, description, suite code
        "\x01\x00" "\x01\x00" "\x00\x00" "\x01\x00"               // level, version, events, classes
        "\x10" "Quarn fitsFormat" "Pxet"                          // class name and code
        "\x17" "fits file format module" "\x01\x00"               // description, properties
        "\x0d" "<Inheritance>" "^#@c" " tmF"                      // property name, code, type
        "\x13" "parent class format" "\x00\x10"                   // description, flags
        "\x00\x00" "\x00\x00" "\x00\x00";                         // elements, comparisons, enumerations
    std::vector<uint8_t> bytes = terminologyBytes();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string(expected, sizeof expected - 1));
}

}  // namespace
