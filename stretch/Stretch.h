// The stretch of one pass: a function of the table with its a, the level
// map and the value of undefined results, all fixed when the pass starts.
// The workers of the pass share it and only read it.
#pragma once

#include <cstdint>

#include "LevelMap.h"
#include "StretchFunction.h"

class Stretch {
public:
    Stretch(const StretchFunctionRow& function, double a, const LevelMap& levels, double undefinedValue)
            : function_(&function), a_(a), levels_(levels), undefinedValue_(undefinedValue)
    {
    }

    // Rewrites count values in place: the function of each value + a,
    // levelled, or the undefined value where the function has none.
    void apply(double* values, int32_t count) const
    {
        function_->forward(values, count, a_, levels_, undefinedValue_);
    }

    // The same stretch without the levels: values in the function's units.
    Stretch withoutLevels() const { return Stretch(*function_, a_, LevelMap::identity(), undefinedValue_); }

    const StretchFunctionRow& function() const { return *function_; }
    double a() const { return a_; }
    const LevelMap& levels() const { return levels_; }
    // What the function adds to a sample before it applies: a, or 0 for a
    // function that takes none.
    double sampleOffset() const { return function_->takesA ? a_ : 0.0; }

private:
    const StretchFunctionRow* function_;
    double a_;
    LevelMap levels_;
    double undefinedValue_;
};
