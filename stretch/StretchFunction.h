// The functions that compress a plane's dynamic range before the black and
// white levels map it to output, and the operations that apply them to a
// row of values in place. The values are also the positions in the
// dialog's list of functions.
#pragma once

#include <cmath>
#include <cstdint>

#include "LevelMap.h"

enum class StretchFunction : int32_t {
    Linear = 0,   // the sample itself
    Log = 1,      // log10(sample + a)
    Sqrt = 2,     // sqrt(sample + a)
    SqrtLog = 3,  // sqrt(log10(sample + a))
    LogLog = 4,   // log10(log10(sample + a))
};

// Each rewrites count values as the levelled g(v + a); where g is not
// defined, or v is NaN, the value becomes undefinedValue. Linear ignores a,
// and a NaN stays NaN through it.
void stretchLinear(double* values, int32_t count, LevelMap levels);
void stretchLog(double* values, int32_t count, double a, LevelMap levels, double undefinedValue);
void stretchSqrt(double* values, int32_t count, double a, LevelMap levels, double undefinedValue);
void stretchSqrtLog(double* values, int32_t count, double a, LevelMap levels, double undefinedValue);
void stretchLogLog(double* values, int32_t count, double a, LevelMap levels, double undefinedValue);

// The samples + a where a function is defined: above `bound`, or at it as
// well when `closed`. Linear is defined everywhere. Each function rises
// where it is defined, so the extremes of its values are its values at the
// extremes of the samples in its domain.
struct StretchDomain {
    double bound;
    bool closed;

    bool contains(double t) const { return closed ? t >= bound : t > bound; }
};

inline StretchDomain domainOf(StretchFunction function)
{
    switch (function) {
    case StretchFunction::Log:
        return {0.0, false};
    case StretchFunction::Sqrt:
        return {0.0, true};
    // log10(t) > 0 exactly where t > 1.
    case StretchFunction::SqrtLog:
    case StretchFunction::LogLog:
        return {1.0, false};
    default:
        return {-HUGE_VAL, true};
    }
}
