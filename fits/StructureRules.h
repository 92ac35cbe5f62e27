// What the structure checks share: the limits CFITSIO reads sizes within,
// sizes worked out without overflow, and kept keywords read within bounds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "HeaderCards.h"

constexpr size_t blockBytes = 2880;
constexpr int64_t largestAxis = INT32_MAX;         // CFITSIO keeps axis lengths and tile sizes in a C long
constexpr int64_t largestSize = int64_t{1} << 62;  // far beyond any file, and no product overflows on the way
constexpr int64_t largestFieldCount = 999;

bool isSampleBitpix(int64_t bitpix);
// Multiplies product by factor, or answers false when the product would pass largestSize.
bool multiply(int64_t& product, int64_t factor);
int64_t paddedToBlocks(int64_t bytes);
std::string upper(std::string text);

// A keyword that may be absent, which leaves value as it was; when present
// it holds an integer from low to high.
bool optionalInteger(const HeaderCards& cards, const std::string& keyword, int64_t low, int64_t high, int64_t& value);
bool requiredInteger(const HeaderCards& cards, const std::string& keyword, int64_t low, int64_t high, int64_t& value);
// A keyword that is absent or holds a quoted string.
bool textHolds(const HeaderCards& cards, const std::string& keyword);

// Every kept keyword of a family that is there holds a value of its kind.
template <typename Check>
bool familyHolds(const HeaderCards& cards, const std::string& family, Check check)
{
    bool holds = true;
    cards.forEachIndexed(family, [&](const std::string& keyword, int) { holds = holds && check(keyword); });
    return holds;
}
