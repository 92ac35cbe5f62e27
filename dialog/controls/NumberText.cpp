#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace {

constexpr char undefinedText[] = "Undefined";
// Below this magnitude two decimals would show nothing but zeros.
constexpr double smallestFixedMagnitude = 0.01;
// What the narrowest field that shows a number, the slider's right end
// text, holds. Every field shows a number alike, and in exponent form
// every float fits: -3.40e+38.
constexpr size_t widestFixedText = 9;

// The procedures are not told the buffer's size, only the dialog manager's
// capacity; snprintf keeps every text, also a truncated one, inside it.
// Answers the length of the whole text.
size_t writeNumber(char* text, const char* format, double value)
{
    const int length = std::snprintf(text, lumoNumberTextCapacity, format, value);
    return length > 0 ? static_cast<size_t>(length) : 0;
}

void writeUndefined(char* text)
{
    std::snprintf(text, lumoNumberTextCapacity, "%s", undefinedText);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

const char* skipBlanks(const char* text)
{
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r' || *text == '\f' || *text == '\v')
        ++text;
    return text;
}

const char* skipDigits(const char* text)
{
    while (isDigit(*text))
        ++text;
    return text;
}

const char* skipSign(const char* text)
{
    return *text == '+' || *text == '-' ? text + 1 : text;
}

// The end of the decimal number at the start of text: a sign, digits with
// an optional point (a digit on at least one side), an optional exponent.
// Null when the text does not start with one, so "nan", "inf" and "0x40"
// are no numbers.
const char* decimalNumberEnd(const char* text)
{
    const char* digits = skipSign(text);
    const char* end = skipDigits(digits);
    bool anyDigit = end != digits;
    if (*end == '.') {
        const char* fraction = end + 1;
        end = skipDigits(fraction);
        anyDigit = anyDigit || end != fraction;
    }
    if (!anyDigit)
        return nullptr;
    if (*end == 'e' || *end == 'E') {
        const char* exponent = skipSign(end + 1);
        end = skipDigits(exponent);
        if (end == exponent)
            return nullptr;
    }
    return end;
}

}  // namespace

bool isFiniteValue(double value)
{
    switch (std::fpclassify(value)) {
    case FP_NORMAL:
    case FP_SUBNORMAL:
    case FP_ZERO:
        return true;
    default:
        return false;
    }
}

LumoBoolean formatValueText(LumoItem, float value, char* text)
{
    const double v = value;
    if (!isFiniteValue(v))
        writeUndefined(text);
    else if (std::fabs(v) < smallestFixedMagnitude && v != 0.0)
        writeNumber(text, "%.2e", v);
    else if (writeNumber(text, "%.2f", v) > widestFixedText)
        writeNumber(text, "%.2e", v);
    return 1;
}

LumoBoolean formatScaleLabel(LumoItem, float value, char* text)
{
    const double v = value;
    if (!isFiniteValue(v))
        writeUndefined(text);
    else if (std::fabs(v) > smallestFixedMagnitude && v != 0.0)
        writeNumber(text, "%.0e", v);
    else
        writeNumber(text, "%.2f", v);
    return 1;
}

LumoBoolean parseValueText(LumoItem, const char* text, float* value)
{
    const char* start = skipBlanks(text);
    const char* end = decimalNumberEnd(start);
    if (end == nullptr || *skipBlanks(end) != '\0')
        return 0;
    // from_chars reads the same in every locale and takes no plus sign. It
    // rounds to the nearest float and reports a range error for a number
    // beyond the largest float or, not zero, below the smallest.
    const char* first = *start == '+' ? start + 1 : start;
    float parsed = 0.0f;
    const std::from_chars_result result = std::from_chars(first, end, parsed);
    if (result.ec != std::errc() || result.ptr != end)
        return 0;
    *value = parsed;
    return 1;
}
