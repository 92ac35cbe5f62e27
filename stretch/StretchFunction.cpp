/*
 * Applies a stretch function to an array of values in place, and maps a level in a function's
 * units back to the sample that yields it. A constant table joins each function's id to its
 * domain, its forward loop and its inverse. Callers find a row by id or walk the table, then call
 * through its pointers. The forward loops add a themselves where the function takes it, but the
 * inverses leave a in their result, and sampleAtLevel subtracts it.
 */
#include "StretchFunction.h"

#include <cmath>
#include <cstdint>
#include <iterator>

namespace {

// v = the levelled g(v + a) where g is defined, else the undefined value.
// The conditions are written so that a NaN fails them.
template <typename Function>
void stretchValues(double* values, int32_t count, double a, LevelMap levels, double undefinedValue, Function g)
{
    for (int32_t i = 0; i < count; ++i) {
        // The levels apply only to a defined result; the undefined value is stored as given,
        // unlevelled.
        double result = 0.0;
        values[i] = g(values[i] + a, result) ? levels.apply(result) : undefinedValue;
    }
}

void stretchLinear(double* values, int32_t count, double, LevelMap levels, double)
{
    // The plain slope keeps a loop of its own.
    if (levels.threshold) {
        // A threshold map from forLevels comes from an infinite scale, and 0 times infinity would
        // be NaN, so apply must compare instead of multiply.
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
        const double logT = std::log10(t);
        // The second logarithm needs a positive argument, which shuts out t up to 1. For t = 100,
        // logT is 2 and g about 0.301.
        if (!(logT > 0.0))
            return false;
        g = std::log10(logT);
        return true;
    });
}

double sampleOfLinear(double g)
{
    return g;
}

double sampleOfLog(double g)
{
    return std::pow(10.0, g);
}

double sampleOfSqrt(double g)
{
    return g * g;
}

double sampleOfSqrtLog(double g)
{
    return std::pow(10.0, g * g);
}

double sampleOfLogLog(double g)
{
    return std::pow(10.0, std::pow(10.0, g));
}

// A domain is a lower bound on the value with a added, and whether the bound itself belongs: 0
// does for sqrt, not for log. It must agree with the test in the forward function.
constexpr StretchDomain everywhere = {-HUGE_VAL, true};
// log10(t) > 0 exactly where t > 1.
constexpr StretchDomain aboveOne = {1.0, false};

// In the order of the values, which are the rows' indices.
constexpr StretchFunctionRow rows[] = {
    {StretchFunction::Linear, "Linear", false, everywhere, &stretchLinear, &sampleOfLinear},
    {StretchFunction::Log, "log(image + a)", true, {0.0, false}, &stretchLog, &sampleOfLog},
    {StretchFunction::Sqrt, "sqrt(image + a)", true, {0.0, true}, &stretchSqrt, &sampleOfSqrt},
    {StretchFunction::SqrtLog, "sqrt(log(image + a))", true, aboveOne, &stretchSqrtLog, &sampleOfSqrtLog},
    {StretchFunction::LogLog, "log(log(image + a))", true, aboveOne, &stretchLogLog, &sampleOfLogLog},
};

constexpr bool inValueOrder()
{
    // findStretchFunction indexes the table by id, so a row out of place would return another
    // function; this stops the build instead.
    for (size_t i = 0; i < std::size(rows); ++i)
        if (static_cast<size_t>(rows[i].id) != i)
            return false;
    return true;
}
static_assert(inValueOrder(), "a function's value is its row");

}  // namespace

const StretchFunctionRow* StretchFunctionTable::begin() const
{
    return std::begin(rows);
}

const StretchFunctionRow* StretchFunctionTable::end() const
{
    return std::end(rows);
}

const StretchFunctionRow* findStretchFunction(StretchFunction function)
{
    // Unsigned, a negative id wraps to a huge index, so one comparison rejects both ends. Callers
    // get null for an id without a row.
    const auto index = static_cast<uint32_t>(function);
    return index < std::size(rows) ? &rows[index] : nullptr;
}

double sampleAtLevel(const StretchFunctionRow& function, double a, double level)
{
    // For log with a = 5, level 2 gives t = 100 and the sample 95.
    const double t = function.inverse(level);
    return function.takesA ? t - a : t;
}
