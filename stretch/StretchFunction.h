// The functions that compress a plane's dynamic range before the black and
// white levels map it to output. The values are also the positions in the
// dialog's list of functions.
#pragma once

#include <cmath>
#include <cstdint>

enum class StretchFunction : int32_t {
    Linear = 0,   // the sample itself
    Log = 1,      // log10(sample + a)
    Sqrt = 2,     // sqrt(sample + a)
    SqrtLog = 3,  // sqrt(log10(sample + a))
    LogLog = 4,   // log10(log10(sample + a))
};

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
