// The five stretch functions and the black/white level mapping. Each
// operation rewrites a whole row and reads the image's level map, a and
// value for undefined results when it runs.
#include <cmath>
#include <cstdint>

#include "FitsImage.h"
#include "HostProtocol.h"

namespace {

constexpr double largest8BitOutput = 255.0;
constexpr double largest16BitOutput = 65535.0;

// v = the levelled g(v + a) where g is defined, else the undefined value.
// The conditions are written so that a NaN fails them.
template <typename Function>
void stretchValues(double* values, int32_t count, double a, LevelMap levels, double undefinedValue, Function g)
{
    for (int32_t i = 0; i < count; ++i) {
        double result = 0.0;
        values[i] = g(values[i] + a, result) ? levels.apply(result) : undefinedValue;
    }
}

}  // namespace

FitsImage::StretchOperation FitsImage::selectStretch(bool applyLevels, double undefinedResult)
{
    StretchOperation operation = nullptr;
    switch (stretchFunction) {
    case StretchFunction::Linear:
        operation = &FitsImage::stretchLinear;
        break;
    case StretchFunction::Log:
        operation = &FitsImage::stretchLog;
        break;
    case StretchFunction::Sqrt:
        operation = &FitsImage::stretchSqrt;
        break;
    case StretchFunction::SqrtLog:
        operation = &FitsImage::stretchSqrtLog;
        break;
    case StretchFunction::LogLog:
        operation = &FitsImage::stretchLogLog;
        break;
    default:
        throw static_cast<int>(resultGeneralFailure);
    }

    if (applyLevels) {
        const double largestOutput = outputDepth == 8 ? largest8BitOutput : largest16BitOutput;
        levels_ = LevelMap::forLevels(blackLevel, whiteLevel, largestOutput);
    } else {
        levels_ = LevelMap::identity();
    }
    undefinedValue_ = undefinedResult;
    return operation;
}

void FitsImage::stretchLinear(double* values, int32_t count)
{
    // a plays no part, and a NaN stays NaN. Local copies, because the row
    // could alias the members as far as the compiler knows; the plain slope
    // keeps a loop of its own.
    const LevelMap levels = levels_;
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

void FitsImage::stretchLog(double* values, int32_t count)
{
    stretchValues(values, count, stretchA, levels_, undefinedValue_, [](double t, double& g) {
        if (!(t > 0.0))
            return false;
        g = std::log10(t);
        return true;
    });
}

void FitsImage::stretchSqrt(double* values, int32_t count)
{
    stretchValues(values, count, stretchA, levels_, undefinedValue_, [](double t, double& g) {
        if (!(t >= 0.0))
            return false;
        g = std::sqrt(t);
        return true;
    });
}

void FitsImage::stretchSqrtLog(double* values, int32_t count)
{
    // Defined above 1 only, although sqrt(log10(1)) would be 0.
    stretchValues(values, count, stretchA, levels_, undefinedValue_, [](double t, double& g) {
        if (!(t > 1.0))
            return false;
        g = std::sqrt(std::log10(t));
        return true;
    });
}

void FitsImage::stretchLogLog(double* values, int32_t count)
{
    stretchValues(values, count, stretchA, levels_, undefinedValue_, [](double t, double& g) {
        if (!(t > 0.0))
            return false;
        const double logT = std::log10(t);
        if (!(logT > 0.0))
            return false;
        g = std::log10(logT);
        return true;
    });
}
