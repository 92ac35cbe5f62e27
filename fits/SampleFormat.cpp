#include "SampleFormat.h"

#include <fitsio.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {

template <typename Sample>
void convertSamples(const void* plane, int64_t start, int32_t count, double* values)
{
    const Sample* samples = static_cast<const Sample*>(plane) + start;
    for (int32_t i = 0; i < count; ++i)
        values[i] = static_cast<double>(samples[i]);
}

// Every integer is defined and of equal integers none comes first, so the
// extremes in the samples' own type, in lane 0, are what the lanes would fold to.
template <typename Sample>
void widenIntegerRange(const Sample* samples, int64_t start, int64_t end, RangeLanes& lanes)
{
    if (start >= end)
        return;
    Sample low = samples[start];
    Sample high = samples[start];
    for (int64_t i = start + 1; i < end; ++i) {
        low = std::min(low, samples[i]);
        high = std::max(high, samples[i]);
    }
    lanes.low[0] = std::min(lanes.low[0], static_cast<double>(low));
    lanes.high[0] = std::max(lanes.high[0], static_cast<double>(high));
    lanes.defined[0] += end - start;
}

template <typename Sample>
void widenRange(const void* plane, const int8_t* nullFlags, int64_t start, int64_t end, int64_t planeCount,
                RangeLanes& lanes)
{
    constexpr int width = RangeLanes::count;
    const Sample* samples = static_cast<const Sample*>(plane);
    if constexpr (std::is_integral_v<Sample>) {
        if (nullFlags == nullptr) {
            widenIntegerRange(samples, start, end, lanes);
            return;
        }
    }
    auto take = [&](int lane, int64_t i) {
        const double sample = static_cast<double>(samples[i]);
        const bool isDefined = isDefinedSample(nullFlags[i], sample);
        // An undefined sample, as NaN, loses both comparisons.
        const double value = isDefined ? sample : std::numeric_limits<double>::quiet_NaN();
        lanes.low[lane] = value < lanes.low[lane] ? value : lanes.low[lane];
        lanes.high[lane] = value > lanes.high[lane] ? value : lanes.high[lane];
        lanes.defined[lane] += isDefined ? 1 : 0;
    };
    const int64_t lanedEnd = std::min(end, planeCount - planeCount % width);
    int64_t i = start;
    for (; i + width <= lanedEnd; i += width)
        for (int lane = 0; lane < width; ++lane)
            take(lane, i + lane);
    for (; i < end; ++i)
        take(0, i);
}

// CFITSIO's test reads only the exponent: all ones is a NaN or an infinity,
// all zeros a zero or a denormal.
template <typename Sample, typename Bits, Bits exponentMask>
bool flagSpecials(void* plane, int8_t* nullFlags, int64_t start, int64_t end)
{
    Sample* samples = static_cast<Sample*>(plane);
    bool anyFlagged = false;
    for (int64_t i = start; i < end; ++i) {
        Bits bits;
        std::memcpy(&bits, &samples[i], sizeof bits);
        const Bits exponent = bits & exponentMask;
        const bool isSpecial = exponent == exponentMask;
        nullFlags[i] = isSpecial ? 1 : 0;
        anyFlagged |= isSpecial;
        samples[i] = isSpecial ? std::numeric_limits<Sample>::quiet_NaN() : exponent == 0 ? Sample(0) : samples[i];
    }
    return anyFlagged;
}

template <typename Sample>
bool settleNulls(void* plane, int8_t* nullFlags, int64_t start, int64_t end)
{
    Sample* samples = static_cast<Sample*>(plane);
    bool anyFlagged = false;
    // Nearly every sample is defined: it is only read.
    for (int64_t i = start; i < end; ++i) {
        if (nullFlags[i] != 0) {
            samples[i] = std::numeric_limits<Sample>::quiet_NaN();
            anyFlagged = true;
        } else if (std::isnan(samples[i])) {
            nullFlags[i] = 1;
            anyFlagged = true;
        }
    }
    return anyFlagged;
}

template <typename Sample>
constexpr FlagSpanProc flagSpecialsOf()
{
    if constexpr (std::is_same_v<Sample, float>)
        return &flagSpecials<float, uint32_t, 0x7F800000u>;
    else if constexpr (std::is_same_v<Sample, double>)
        return &flagSpecials<double, uint64_t, 0x7FF0000000000000u>;
    else
        return nullptr;
}

template <typename Sample>
constexpr FlagSpanProc settleNullsOf()
{
    if constexpr (std::is_floating_point_v<Sample>)
        return &settleNulls<Sample>;
    else
        return nullptr;
}

template <typename Sample>
constexpr SampleFormat formatOf(int32_t bitpix, int fitsDatatype)
{
    return {bitpix,
            static_cast<int32_t>(sizeof(Sample)),
            static_cast<double>(std::numeric_limits<Sample>::lowest()),
            static_cast<double>(std::numeric_limits<Sample>::max()),
            fitsDatatype,
            &convertSamples<Sample>,
            &widenRange<Sample>,
            flagSpecialsOf<Sample>(),
            settleNullsOf<Sample>()};
}

static_assert(sizeof(int) == sizeof(int32_t));
// CFITSIO's TLONG means the C long; where that is 64 bits wide, TINT is the
// code that delivers 32-bit integers.
constexpr int int32Datatype = sizeof(long) == sizeof(int32_t) ? TLONG : TINT;

// BITPIX 8 is unsigned in the FITS standard; the others are signed or IEEE.
constexpr SampleFormat sampleFormats[] = {
    formatOf<uint8_t>(BYTE_IMG, TBYTE),
    formatOf<int16_t>(SHORT_IMG, TSHORT),
    formatOf<int32_t>(LONG_IMG, int32Datatype),
    formatOf<float>(FLOAT_IMG, TFLOAT),
    formatOf<double>(DOUBLE_IMG, TDOUBLE),
};

}  // namespace

RangeLanes::RangeLanes()
{
    for (int lane = 0; lane < count; ++lane) {
        low[lane] = std::numeric_limits<double>::max();
        high[lane] = -std::numeric_limits<double>::max();
        defined[lane] = 0;
    }
}

void RangeLanes::combine(const RangeLanes& later)
{
    // The same strict comparisons as within a span, so that of equal
    // values (0 and -0) the earlier one stays, as in one pass.
    for (int lane = 0; lane < count; ++lane) {
        low[lane] = later.low[lane] < low[lane] ? later.low[lane] : low[lane];
        high[lane] = later.high[lane] > high[lane] ? later.high[lane] : high[lane];
        defined[lane] += later.defined[lane];
    }
}

int64_t RangeLanes::fold(double& minimum, double& maximum) const
{
    int64_t definedCount = 0;
    for (int lane = 0; lane < count; ++lane) {
        minimum = low[lane] < minimum ? low[lane] : minimum;
        maximum = high[lane] > maximum ? high[lane] : maximum;
        definedCount += defined[lane];
    }
    return definedCount;
}

const SampleFormat* findSampleFormat(int32_t bitpix)
{
    for (const SampleFormat& format : sampleFormats)
        if (format.bitpix == bitpix)
            return &format;
    return nullptr;
}
