// The sample types a FITS plane can be held in, one row per supported
// BITPIX: how wide a sample is, the range of its type, how CFITSIO is asked
// for it, and how a run of samples becomes doubles.
#pragma once

#include <cmath>
#include <cstdint>

// Whether a sample, or its stretched value, takes part in range and
// statistics: it is not flagged undefined, and it is a finite number (an
// undefined stretch result is NaN there).
inline bool isDefinedSample(int8_t nullFlag, double value)
{
    return nullFlag == 0 && std::isfinite(value);
}

// Converts count samples, starting count positions into the plane, to doubles.
using ConvertSamplesProc = void (*)(const void* plane, int64_t start, int32_t count, double* values);
// The range of the defined samples in four interleaved lanes, which keep the
// chains of comparisons independent: sample i belongs to lane i % 4, except
// that the plane's last count % 4 samples join lane 0. Lanes of successive
// spans of a plane combine in span order into what one pass would find.
struct RangeLanes {
    static constexpr int count = 4;
    double low[count];
    double high[count];
    int64_t defined[count];

    RangeLanes();
    void combine(const RangeLanes& later);
    // Folds the lanes, in lane order, into minimum and maximum; answers the
    // number of defined samples.
    int64_t fold(double& minimum, double& maximum) const;
};

// Widens the lanes by the defined samples from start to end, a span that
// starts at a multiple of 4; planeCount is the plane's sample count. An
// integer plane may come without flags (null): then every sample is defined.
using WidenRangeProc = void (*)(const void* plane, const int8_t* nullFlags, int64_t start, int64_t end,
                                int64_t planeCount, RangeLanes& lanes);
// A pass over the samples of a floating-point plane from start to end that
// settles their null flags; answers whether any sample is flagged.
using FlagSpanProc = bool (*)(void* plane, int8_t* nullFlags, int64_t start, int64_t end);

struct SampleFormat {
    int32_t bitpix;
    int32_t bytes;
    double lowest;
    double highest;
    int fitsDatatype;  // the CFITSIO datatype code that reads this type
    ConvertSamplesProc convert;
    WidenRangeProc widenRange;
    // Null for integer types, which have no special values. For a plane read
    // without CFITSIO's null test, the test itself: a NaN or an infinity is
    // flagged undefined and becomes NaN, a zero or denormal becomes +0, as
    // CFITSIO would have stored them; every other flag is cleared.
    FlagSpanProc flagSpecials;
    // For a plane read with CFITSIO's null test: a flagged sample holds
    // CFITSIO's tiny stand-in value (its FLOATNULLVALUE or DOUBLENULLVALUE),
    // which every pass would take for a sample near 0, and becomes NaN, no
    // value at all. A NaN that scaling or quantization made is no value
    // either, though CFITSIO flags none (a tile whose ZSCALE is NaN): it is
    // flagged.
    FlagSpanProc settleNulls;
};

// The format of a BITPIX, or null when the module does not read that type.
const SampleFormat* findSampleFormat(int32_t bitpix);
