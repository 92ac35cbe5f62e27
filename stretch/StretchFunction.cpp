/*
 * Rewrites a row of values in place. Each nonlinear function passes stretchValues a callable that
 * tests its domain and computes g; stretchValues adds a beforehand and levels the result
 * afterwards. The domain tests accept the same values as domainOf in the header, so a change to
 * one needs the other.
 */
#include "StretchFunction.h"

#include <cmath>
#include <cstdint>

namespace {

// v = the levelled g(v + a) where g is defined, else the undefined value.
// The conditions are written so that a NaN fails them.
template <typename Function>
void stretchValues(double* values, int32_t count, double a, LevelMap levels, double undefinedValue, Function g)
{
    for (int32_t i = 0; i < count; ++i) {
        double result = 0.0;
        // result is levelled only when g reports success, so its initial 0 never reaches the row.
        values[i] = g(values[i] + a, result) ? levels.apply(result) : undefinedValue;
    }
}

}  // namespace

void stretchLinear(double* values, int32_t count, LevelMap levels)
{
    // The plain slope keeps a loop of its own.
    if (levels.threshold) {
        for (int32_t i = 0; i < count; ++i)
            values[i] = levels.apply(values[i]);
        return;
    }
    const double scale = levels.scale;
    const double offset = levels.offset;
    for (int32_t i = 0; i < count; ++i)
        values[i] = values[i] * scale + offset;
}

void stretchLog(double* values, int32_t count, double a, LevelMap levels, double undefinedValue)
{
    stretchValues(values, count, a, levels, undefinedValue, [](double t, double& g) {
        if (!(t > 0.0))
            return false;
        g = std::log10(t);
        return true;
    });
}

void stretchSqrt(double* values, int32_t count, double a, LevelMap levels, double undefinedValue)
{
    stretchValues(values, count, a, levels, undefinedValue, [](double t, double& g) {
        // Zero is accepted here, unlike in the logarithms, since its root is simply 0.
        if (!(t >= 0.0))
            return false;
        g = std::sqrt(t);
        return true;
    });
}

void stretchSqrtLog(double* values, int32_t count, double a, LevelMap levels, double undefinedValue)
{
    // Defined above 1 only, although sqrt(log10(1)) would be 0.
    stretchValues(values, count, a, levels, undefinedValue, [](double t, double& g) {
        if (!(t > 1.0))
            return false;
        g = std::sqrt(std::log10(t));
        return true;
    });
}

void stretchLogLog(double* values, int32_t count, double a, LevelMap levels, double undefinedValue)
{
    stretchValues(values, count, a, levels, undefinedValue, [](double t, double& g) {
        if (!(t > 0.0))
            return false;
        // The first test keeps log10 off zero and negative values, the second rejects t up to 1: t
        // = 0.1 gives logT = -1 and is undefined, while t = 100 gives logT = 2 and g of about
        // 0.301.
        const double logT = std::log10(t);
        if (!(logT > 0.0))
            return false;
        g = std::log10(logT);
        return true;
    });
}
