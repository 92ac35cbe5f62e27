#include "SampleFormat.h"

#include <fitsio.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

template <typename Sample>
void convertSamples(const void* plane, int64_t start, int32_t count, double* values)
{
    const Sample* samples = static_cast<const Sample*>(plane) + start;
    for (int32_t i = 0; i < count; ++i)
        values[i] = static_cast<double>(samples[i]);
}

template <typename Sample>
void widenRange(const void* plane, const int8_t* nullFlags, int64_t start, int64_t end, int64_t planeCount,
                RangeLanes& lanes)
{
    constexpr int width = RangeLanes::count;
    const Sample* samples = static_cast<const Sample*>(plane);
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

template <typename Sample>
constexpr SampleFormat formatOf(int32_t bitpix, int fitsDatatype)
{
    return {bitpix, static_cast<int32_t>(sizeof(Sample)), static_cast<double>(std::numeric_limits<Sample>::lowest()),
            static_cast<double>(std::numeric_limits<Sample>::max()), fitsDatatype, &convertSamples<Sample>,
            &widenRange<Sample>};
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
