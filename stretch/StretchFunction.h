// The functions that compress a plane's dynamic range before the black and
// white levels map it to output: one table, one row per function, from
// which the dialog's list, the passes and the levels' inverse all read. A
// function's value is also its position in the dialog's list.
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

// The samples + a where a function is defined: above `bound`, or at it as
// well when `closed`. Each function rises where it is defined, so the
// extremes of its values are its values at the extremes of the samples in
// its domain.
struct StretchDomain {
    double bound;
    bool closed;

    bool contains(double t) const { return closed ? t >= bound : t > bound; }
};

// Rewrites count values as the levelled g(v + a); where g is not defined,
// or v is NaN, the value becomes undefinedValue. The level map goes by
// value: a copy, which the row cannot alias.
using StretchRowProc = void (*)(double* values, int32_t count, double a, LevelMap levels, double undefinedValue);

struct StretchFunctionRow {
    StretchFunction id;
    const char* label;  // its text in the dialog's list
    // A function without a leaves the samples as they are, so that a
    // NaN stays NaN; the others are g(sample + a).
    bool takesA;
    StretchDomain domain;
    StretchRowProc forward;
    // The t that g maps onto a value: forward's inverse, without the levels.
    double (*inverse)(double g);
};

// The rows in the order of their values, for a range-for.
struct StretchFunctionTable {
    const StretchFunctionRow* begin() const;
    const StretchFunctionRow* end() const;
};
inline constexpr StretchFunctionTable stretchFunctions{};

// The row of a function, or null for a value that names none.
const StretchFunctionRow* findStretchFunction(StretchFunction function);

// Undoes a function and its a on a level: the sample that they map onto the
// level.
double sampleAtLevel(const StretchFunctionRow& function, double a, double level);
