// The mean of a block of rows by columns values, the preview's way of
// shrinking a plane. A NaN anywhere in the block makes the mean NaN.
#pragma once

#include <cstddef>
#include <cstdint>

// first is the block's top-left value, rows lie stride values apart. The
// rows are summed from the last up, in the order the preview always used,
// so that a mean comes out the same to the last bit.
inline double blockAverage(const double* first, std::ptrdiff_t stride, int32_t rows, int32_t columns)
{
    double sum = 0.0;
    for (int32_t r = rows - 1; r >= 0; --r) {
        const double* values = first + static_cast<std::ptrdiff_t>(r) * stride;
        for (int32_t c = 0; c < columns; ++c)
            sum += values[c];
    }
    return sum / (static_cast<double>(rows) * columns);
}
