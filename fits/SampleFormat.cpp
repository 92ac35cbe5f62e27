#include "SampleFormat.h"

#include <fitsio.h>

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
int64_t widenRange(const void* plane, const int8_t* nullFlags, int64_t count, double& minimum, double& maximum)
{
    // Four running pairs keep the chains of comparisons independent of each
    // other; without NaN, min and max do not depend on the order of the values.
    constexpr int lanes = 4;
    const Sample* samples = static_cast<const Sample*>(plane);
    double low[lanes] = {minimum, minimum, minimum, minimum};
    double high[lanes] = {maximum, maximum, maximum, maximum};
    int64_t defined[lanes] = {};
    auto take = [&](int lane, int64_t i) {
        const double sample = static_cast<double>(samples[i]);
        const bool isDefined = isDefinedSample(nullFlags[i], sample);
        // An undefined sample, as NaN, loses both comparisons.
        const double value = isDefined ? sample : std::numeric_limits<double>::quiet_NaN();
        low[lane] = value < low[lane] ? value : low[lane];
        high[lane] = value > high[lane] ? value : high[lane];
        defined[lane] += isDefined ? 1 : 0;
    };
    int64_t i = 0;
    for (; i + lanes <= count; i += lanes)
        for (int lane = 0; lane < lanes; ++lane)
            take(lane, i + lane);
    for (; i < count; ++i)
        take(0, i);
    int64_t definedCount = 0;
    for (int lane = 0; lane < lanes; ++lane) {
        minimum = low[lane] < minimum ? low[lane] : minimum;
        maximum = high[lane] > maximum ? high[lane] : maximum;
        definedCount += defined[lane];
    }
    return definedCount;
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

const SampleFormat* findSampleFormat(int32_t bitpix)
{
    for (const SampleFormat& format : sampleFormats)
        if (format.bitpix == bitpix)
            return &format;
    return nullptr;
}
