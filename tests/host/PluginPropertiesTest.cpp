// The host's reading of property lists: the real module's, and lists built
// here, sound and damaged.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ModuleFileError.h"
#include "ModuleResourceArchive.h"
#include "ModuleResources.h"
#include "PluginProperties.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct TestProperty {
    std::string key;  // as the code reads
    Bytes data;
    std::string vendor = "4KVX";
};

// Appends the low byte first: 0x12345678 becomes 78 56 34 12.
void append32(Bytes& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// A code is a 32-bit number with its first character in the high byte. Stored low byte first it
// reads backwards, so "kind" becomes the bytes d, n, i, k.
Bytes code(const std::string& characters)
{
    return Bytes(characters.rbegin(), characters.rend());
}

// Keeps the characters in reading order, unlike code(), and adds no terminator.
Bytes text(const std::string& characters)
{
    return Bytes(characters.begin(), characters.end());
}

// The layout of a property list, written out here.
Bytes listOf(const std::vector<TestProperty>& properties)
{
    // Form in byte 0, version from byte 2, then the property count at byte 6. The header thus
    // takes 10 bytes, and the damage cases below rely on these places.
    Bytes list = {1, 0, 0, 0, 0, 0};
    append32(list, static_cast<uint32_t>(properties.size()));
    for (const TestProperty& property : properties) {
        Bytes vendor = code(property.vendor), key = code(property.key);
        list.insert(list.end(), vendor.begin(), vendor.end());
        list.insert(list.end(), key.begin(), key.end());
        // Each property has a header of 16 bytes: vendor, key, this zero and the length of the
        // data without its padding.
        append32(list, 0);
        append32(list, static_cast<uint32_t>(property.data.size()));
        list.insert(list.end(), property.data.begin(), property.data.end());
        // Data is padded to a multiple of four counted from the end of the 10-byte header, not
        // from the start of the list. The 7 bytes of the sound name get one zero.
        while ((list.size() - 10) % 4 != 0)
            list.push_back(0);
    }
    return list;
}

// Five properties whose order matters: the damage cases address bytes inside the first two, and a
// later test replaces the data of numbers 3 and 4 by index.
std::vector<TestProperty> soundProperties()
{
    // The name is a count, its characters and a closing zero: 5, "Plain", 0, seven bytes in all.
    Bytes name = {5};
    for (char c : std::string("Plain"))
        name.push_back(static_cast<uint8_t>(c));
    name.push_back(0);
    return {
        {"kind", code("4KVF")},
        {"name", name},
        {"vers", {0, 0, 1, 0}},
        {"wx86", text(std::string("Main\0\0", 6))},
        {"RdEx", text("ABC XYZW")},
    };
}

// Gives the error message of a refused list and an empty string for one that is read. Another type
// of exception passes through and fails the test.
std::string complaint(const Bytes& list)
{
    try {
        parsePluginProperties(list);
        return "";
    } catch (const ModuleFileError& error) {
        return error.what();
    }
}

TEST(PluginProperties, RealModuleDeclaresTheFitsFormat)
{
    ModuleResources resources(FITS_MODULE_PATH);
    const ModuleResource* list = resources.find(propertyListType, 16000);
    // Asserted, because the pointer is followed on the next line.
    ASSERT_NE(list, nullptr);
    PluginProperties properties = parsePluginProperties(list->data);
    EXPECT_EQ(properties.kind, fourCharCode("4KVF"));
    EXPECT_EQ(describeKind(properties.kind), "4KVF (file format)");
    EXPECT_EQ(properties.name, "FITS Veyrant");
    EXPECT_EQ(properties.version, 0x00010000u);
    EXPECT_EQ(properties.entryPoint, "PluginMain");
    EXPECT_EQ(properties.extensions, (std::vector<std::string>{"FITS", "FIT", "FTS"}));
    EXPECT_EQ(properties.fileType, "FITS");

    // Case does not matter, but the length does: "FIT " with its blank and "FITSX" match nothing,
    // although FIT and FITS are declared.
    const std::pair<const char*, bool> extensions[] = {
        {"FITS", true}, {"fits", true}, {"Fit", true}, {"fTs", true},
        {"gz", false},  {"", false},    {"FIT ", false}, {"FITSX", false}, {"png", false},
    };
    for (const auto& [extension, read] : extensions)
        EXPECT_EQ(properties.readsExtension(extension), read) << '"' << extension << '"';
}

TEST(PluginProperties, SoundListIsReadAndOtherVendorsWalkedOver)
{
    std::vector<TestProperty> properties = soundProperties();
    // Shares the key "name" but has another vendor, and stands before the real name. Its first
    // byte, the letter o, would be a count of 111 if it were taken for a name. Its 10 bytes also
    // make the reader step over two of padding.
    properties.insert(properties.begin() + 1, {"name", text("odd length"), "ZZZZ"});
    EXPECT_EQ(parsePluginProperties(listOf(properties)).fileType, "") << "none declared";
    // Two codes in 8 bytes, the file type first. The blank that fills "PLN " up to four characters
    // is gone from the value read.
    Bytes fileTypeAndCreator = code("PLN ");
    for (uint8_t byte : code("4KVX"))
        fileTypeAndCreator.push_back(byte);
    properties.push_back({"fmTC", fileTypeAndCreator});
    PluginProperties read = parsePluginProperties(listOf(properties));
    EXPECT_EQ(read.fileType, "PLN");
    EXPECT_EQ(read.kind, fourCharCode("4KVF"));
    EXPECT_EQ(read.name, "Plain");
    EXPECT_EQ(read.version, 0x00010000u);
    EXPECT_EQ(read.entryPoint, "Main");
    EXPECT_EQ(read.extensions, (std::vector<std::string>{"ABC", "XYZW"}));
    EXPECT_EQ(describeKind(fourCharCode("8BFm")), "8BFm");
}

TEST(PluginProperties, DamagedListsAreRefused)
{
    struct Damage {
        const char* what;
        std::function<void(Bytes&)> damage;
        const char* complaint;
    };
    // In the sound list the first property starts at byte 10 and its length fills bytes 22 to 25,
    // so 0x10 in byte 25 makes 4 into 0x10000004. The second starts at byte 30 and its data at 46,
    // the count of the name. The last data needs no padding, so cutting three bytes hits the data
    // itself.
    const Damage damages[] = {
        {"cut in the header", [](Bytes& l) { l.resize(7); }, "property list ends early"},
        {"cut in a property header", [](Bytes& l) { l.resize(20); }, "property list ends early"},
        {"cut in the last data", [](Bytes& l) { l.erase(l.end() - 3, l.end()); }, "property list ends early"},
        {"one property more", [](Bytes& l) { l[6] = 6; }, "property list ends early"},
        {"one property fewer", [](Bytes& l) { l[6] = 4; }, "bytes after its last property"},
        {"length past the end", [](Bytes& l) { l[25] = 0x10; }, "property list ends early"},
        {"name longer than its data", [](Bytes& l) { l[46] = 40; }, "property name ends early"},
        {"form", [](Bytes& l) { l[0] = 2; }, "unknown form"},
        {"version", [](Bytes& l) { l[2] = 1; }, "unknown version 1"},
    };
    const Bytes sound = listOf(soundProperties());
    // Shows that the undamaged list is accepted, so that each refusal below comes from its one
    // change.
    ASSERT_EQ(complaint(sound), "");
    for (const Damage& damage : damages) {
        Bytes list = sound;
        damage.damage(list);
        std::string message = complaint(list);
        EXPECT_NE(message.find(damage.complaint), std::string::npos) << damage.what << ": " << message;
    }
}

TEST(PluginProperties, ListsWithoutKindNameOrEntryPointAreRefused)
{
    // Leaves out one required property at a time; the message is the same for all three.
    for (const char* missing : {"kind", "name", "wx86"}) {
        std::vector<TestProperty> properties;
        for (const TestProperty& property : soundProperties())
            if (property.key != missing)
                properties.push_back(property);
        EXPECT_NE(complaint(listOf(properties)).find("lacks the kind, name or entry point"), std::string::npos)
            << missing;
    }
    std::vector<TestProperty> unterminated = soundProperties();
    // Eight characters fill the data without a zero, so the entry point's name has no end.
    unterminated[3].data = text("MainMain");
    EXPECT_NE(complaint(listOf(unterminated)).find("no terminator"), std::string::npos);
    std::vector<TestProperty> ragged = soundProperties();
    // Six bytes are one code of four characters and half of another.
    ragged[4].data = text("ABC XY");
    EXPECT_NE(complaint(listOf(ragged)).find("not whole codes"), std::string::npos);
}

}  // namespace
