// The histogram's passes over a plane: the bins, the defined count and the
// mean; the standard deviation from each row's share of the variance; and
// the levels that follow from them. Values are the plane's samples, or
// their stretched values when a stretch is given.
#pragma once

#include <cstdint>
#include <vector>

#include "Histogram.h"
#include "PlaneView.h"
#include "Stretch.h"

// Called after each row of a histogram pass with the row and the row count.
using RowProgress = void (*)(int32_t row, int32_t rows);

// Each row's share of the variance, and which rows have theirs already.
struct SpreadShares {
    std::vector<double> shares;
    std::vector<uint8_t> measured;  // empty: none has
};

// Fills the bins of histogram, whose binCount, low and high are set, with
// the defined values, and sets its definedCount and mean.
void countBins(const PlaneView& plane, const Stretch* stretch, Histogram& histogram, RowProgress progress);

// Row's share of the variance about mean, from its values.
double spreadShare(const PlaneView& plane, int32_t row, const double* values, double mean);

// The standard deviation from each row's share, visiting only the rows that
// are not marked measured already; clears spreadPending.
void measureSpread(const PlaneView& plane, const Stretch* stretch, Histogram& histogram, SpreadShares& rows);

// The levels that follow stretch's function and a, answering whether they
// are usable; without a change the levels stay exactly as they are.
bool carryLevels(Histogram& histogram, const Stretch& stretch);

// The levels at mean -/+ one standard deviation, within the bins' range.
void defaultLevels(Histogram& histogram);
