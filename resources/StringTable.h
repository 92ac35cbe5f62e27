// The module's string table: the about text, once with line breaks and
// once with them written as backslash-n escapes, and the alert texts.
#pragma once

#include <string>
#include <vector>

struct StringResource {
    int id;
    std::string text;
};

// In id order.
std::vector<StringResource> moduleStrings();
