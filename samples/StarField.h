// A synthetic CCD exposure: sky with a gradient and vignetting, stars with
// Gaussian profiles over a wide range of brightness, photon and read noise,
// and cores clipped at the detector's saturation level.
#pragma once

#include <cstdint>
#include <vector>

namespace samples {

struct StarFieldFrame {
    long width;
    long height;
    double saturation;    // counts at which the detector clips
    bool badPixels;       // dead columns and pixels as NaN, as a reduced float frame marks them
    std::uint64_t seed;
};

// Counts in ADU, first row first (FITS order), clipped to [0, saturation];
// NaN where a bad pixel is.
std::vector<float> renderStarField(const StarFieldFrame& frame);

}  // namespace samples
