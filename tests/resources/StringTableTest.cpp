/*
 * Checks the module's strings by id, order and wording, with each test fetching its own list from
 * moduleStrings(). Lookups by id give null for an absent string, so tests assert on the pointer
 * before they read through it. The about text is split into lines, checked line by line, and
 * joined again to verify its escaped twin.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ModuleVersion.h"
#include "StringTable.h"

namespace {

// Blank lines inside the text are kept, but a newline at the very end adds no empty line.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

// The pointer leads into the given vector, which must outlive it.
const std::string* text(const std::vector<StringResource>& strings, int id)
{
    for (const StringResource& string : strings)
        if (string.id == id)
            return &string.text;
    return nullptr;
}

TEST(StringTable, HoldsTheAboutTextTwiceAndFiveAlerts)
{
    std::vector<StringResource> strings = moduleStrings();
    std::vector<int> ids;
    for (const StringResource& string : strings)
        ids.push_back(string.id);
    EXPECT_EQ(ids, (std::vector<int>{16000, 16002, 16990, 16991, 16992, 16993, 16994}));
    for (const StringResource& string : strings)
        EXPECT_FALSE(string.text.empty()) << string.id;
}

TEST(StringTable, AboutTextHasNameVersionNoticeAndPurpose)
{
    std::vector<StringResource> strings = moduleStrings();
    ASSERT_NE(text(strings, 16000), nullptr);
    std::vector<std::string> about = lines(*text(strings, 16000));
    ASSERT_EQ(about.size(), 5u);
    EXPECT_EQ(about[0], "FITS Veyrant");
    EXPECT_EQ(about[1], moduleVersionLine);
    EXPECT_FALSE(about[2].empty());
    EXPECT_FALSE(about[3].empty());
    EXPECT_EQ(about[4], "Plugin for reading FITS files.");

    // The separator is a backslash and the letter n, two characters, not a line break.
    std::string escaped;
    for (const std::string& line : about)
        escaped += (escaped.empty() ? "" : "\\n") + line;
    ASSERT_NE(text(strings, 16002), nullptr);
    EXPECT_EQ(*text(strings, 16002), escaped);
}

TEST(StringTable, FirstAlertsAreTheImports)
{
    std::vector<StringResource> strings = moduleStrings();
    // The remaining two alerts are checked in the first test for presence and for not being empty.
    const std::pair<int, const char*> alerts[] = {
        {16990, "The selected file is not a valid FITS file."},
        {16991, "The selected file doesn't contain any supported images."},
        {16992, "This file contains invalid data and cannot be opened."},
    };
    for (const auto& [id, alert] : alerts) {
        ASSERT_NE(text(strings, id), nullptr) << id;
        EXPECT_EQ(*text(strings, id), alert);
    }
}

}  // namespace
