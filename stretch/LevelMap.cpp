#include "LevelMap.h"

#include <cmath>

namespace {

constexpr double outputStep = 1.0;

}  // namespace

LevelMap LevelMap::forLevels(double black, double white, double largestOutput)
{
    LevelMap map;
    // Levels of opposite sign can lie further apart than the largest
    // double; their halves cannot.
    const double span = white - black;
    map.scale = std::isfinite(span) ? largestOutput / span : (largestOutput / 2.0) / (white / 2.0 - black / 2.0);
    // Equal levels, or levels closer than the output can tell apart, leave
    // no slope but a step.
    if (std::isinf(map.scale)) {
        map.threshold = true;
        map.thresholdLevel = heldAsFloat(black);
        map.belowThreshold = -outputStep;
        map.aboveThreshold = largestOutput + outputStep;
        return map;
    }
    map.offset = -black * map.scale;
    return map;
}
