#include "NumberText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr char undefinedText[] = "Undefined";
// Below this magnitude two decimals would show nothing but zeros.
constexpr double smallestFixedMagnitude = 0.01;

// The procedures are not told the buffer's size, only the dialog manager's
// capacity; snprintf keeps every text, also a truncated one, inside it.
void writeNumber(char* text, const char* format, double value)
{
    std::snprintf(text, lumoNumberTextCapacity, format, value);
}

void writeUndefined(char* text)
{
    std::snprintf(text, lumoNumberTextCapacity, "%s", undefinedText);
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
    else
        writeNumber(text, "%.2f", v);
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
    *value = static_cast<float>(std::atof(text));
    return 1;
}
