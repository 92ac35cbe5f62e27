#include "StringTable.h"

#include <iterator>

#include "ModuleIdentity.h"

namespace {

constexpr int aboutTextId = 16000;
constexpr int escapedAboutTextId = 16002;
constexpr int firstAlertId = 16990;

// The first three are the import's alerts; the last two cover a picture
// the host cannot take and a host that has no memory for it.
const char* const alerts[] = {
    "The selected file is not a valid FITS file.",
    "The selected file doesn't contain any supported images.",
    "This file contains invalid data and cannot be opened.",
    "This image is larger than the host can open.",
    "There is not enough memory to open this image.",
};

std::string aboutText(const std::string& lineBreak)
{
    const std::string lines[] = {
        moduleDisplayName,
        moduleVersionLine,
        "Copyright (c) 2024 Quarn. All rights reserved.",
        "Provided as is, without warranty of any kind.",
        "Plugin for reading FITS files.",
    };
    std::string text = lines[0];
    for (size_t i = 1; i < std::size(lines); ++i)
        text += lineBreak + lines[i];
    return text;
}

}  // namespace

std::vector<StringResource> moduleStrings()
{
    std::vector<StringResource> strings = {
        {aboutTextId, aboutText("\n")},
        {escapedAboutTextId, aboutText("\\n")},
    };
    for (size_t i = 0; i < std::size(alerts); ++i)
        strings.push_back({firstAlertId + static_cast<int>(i), alerts[i]});
    return strings;
}
