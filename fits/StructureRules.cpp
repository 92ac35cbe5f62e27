/*
 * Bounds and converts the numbers and strings of a FITS header for the structure checks, reporting
 * a bad value by returning false and leaving the caller's variable untouched.
 */
#include "StructureRules.h"

bool isSampleBitpix(int64_t bitpix)
{
    return bitpix == 8 || bitpix == 16 || bitpix == 32 || bitpix == 64 || bitpix == -32 || bitpix == -64;
}

bool multiply(int64_t& product, int64_t factor)
{
    // Dividing the limit first keeps the test itself from overflowing; a zero factor skips the
    // division. With factor 2, a product of 2^61 still passes, giving exactly largestSize.
    if (factor != 0 && product > largestSize / factor)
        return false;
    product *= factor;
    return true;
}

int64_t paddedToBlocks(int64_t bytes)
{
    // Integer division rounds up: 0 stays 0, 1 gives 2880 and 2881 gives 5760.
    return (bytes + static_cast<int64_t>(blockBytes) - 1) / static_cast<int64_t>(blockBytes) *
           static_cast<int64_t>(blockBytes);
}

std::string upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return text;
}

bool optionalInteger(const HeaderCards& cards, const std::string& keyword, int64_t low, int64_t high, int64_t& value)
{
    int64_t read = 0;
    const HeaderCards::Value state = cards.integer(keyword, read);
    if (state == HeaderCards::Value::missing)
        return true;
    if (state != HeaderCards::Value::valid || read < low || read > high)
        return false;
    value = read;
    return true;
}

bool requiredInteger(const HeaderCards& cards, const std::string& keyword, int64_t low, int64_t high, int64_t& value)
{
    // The presence test comes first because optionalInteger accepts a missing keyword.
    return cards.has(keyword) && optionalInteger(cards, keyword, low, high, value);
}

bool textHolds(const HeaderCards& cards, const std::string& keyword)
{
    std::string ignored;
    return cards.text(keyword, ignored) != HeaderCards::Value::invalid;
}
