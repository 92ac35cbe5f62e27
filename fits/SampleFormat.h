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
// Widens minimum and maximum by the defined samples among the first count
// of the plane and answers how many there are.
using WidenRangeProc = int64_t (*)(const void* plane, const int8_t* nullFlags, int64_t count, double& minimum,
                                   double& maximum);

struct SampleFormat {
    int32_t bitpix;
    int32_t bytes;
    double lowest;
    double highest;
    int fitsDatatype;  // the CFITSIO datatype code that reads this type
    ConvertSamplesProc convert;
    WidenRangeProc widenRange;
};

// The format of a BITPIX, or null when the module does not read that type.
const SampleFormat* findSampleFormat(int32_t bitpix);
