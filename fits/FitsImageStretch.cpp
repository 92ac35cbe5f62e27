// The image's stretch operations: the chosen function with the image's
// level map, a and value for undefined results, each over a whole row.
#include <cstdint>

#include "FitsImage.h"
#include "HostProtocol.h"

namespace {

constexpr double largest8BitOutput = 255.0;
constexpr double largest16BitOutput = 65535.0;

}  // namespace

// Besides returning the member to run, this stores the level map and the undefined value which
// that member reads, so it must run before the operation, and a later call also changes what an
// earlier returned pointer produces. A function outside the switch throws an int before either
// field changes.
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
        // Any depth other than 8 counts as 16-bit here, the same split transferToHost makes when
        // it picks the sample type.
        const double largestOutput = outputDepth == 8 ? largest8BitOutput : largest16BitOutput;
        levels_ = LevelMap::forLevels(blackLevel, whiteLevel, largestOutput);
    } else {
        // Set on this path too, or the map of an earlier call with levels would still apply.
        levels_ = LevelMap::identity();
    }
    undefinedValue_ = undefinedResult;
    return operation;
}

// The members go by value: copies, which the row cannot alias.
void FitsImage::stretchLinear(double* values, int32_t count)
{
    ::stretchLinear(values, count, levels_);
}

// Without the leading :: the name would find this two-argument member first and the call would not
// compile.
void FitsImage::stretchLog(double* values, int32_t count)
{
    ::stretchLog(values, count, stretchA, levels_, undefinedValue_);
}

void FitsImage::stretchSqrt(double* values, int32_t count)
{
    ::stretchSqrt(values, count, stretchA, levels_, undefinedValue_);
}

void FitsImage::stretchSqrtLog(double* values, int32_t count)
{
    ::stretchSqrtLog(values, count, stretchA, levels_, undefinedValue_);
}

void FitsImage::stretchLogLog(double* values, int32_t count)
{
    ::stretchLogLog(values, count, stretchA, levels_, undefinedValue_);
}
