#include "StarField.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "SampleRandom.h"

namespace samples {
namespace {

// Five hundred stars on a 512 x 384 frame, about half of them clearly above the noise.
constexpr double starsPerPixel = 500.0 / (512.0 * 384.0);
constexpr double psfSigma = 1.4;              // pixels; a full width at half maximum of 3.3
constexpr double haloFraction = 0.006;        // scattered light around a star, relative to its peak
constexpr double haloSigma = 3.0 * psfSigma;
constexpr double faintestPeak = 60.0;         // twice the sky noise: the faintest stars are barely there
// Counts of stars brighter than a flux fall as flux^-0.75 (uniform density
// in a Euclidean volume), the reason a field holds many faint stars and few bright ones.
constexpr double brightnessSlope = 0.75;
constexpr double skyLevel = 1100.0;
constexpr double gain = 1.5;                  // electrons per ADU: photon noise variance is counts / gain
constexpr double readNoise = 8.0;             // ADU
constexpr double negligibleCounts = 0.05;

struct Star {
    double x;
    double y;
    double peak;
};

double skyAt(long x, long y, long width, long height)
{
    const double u = (x + 0.5) / width;
    const double v = (y + 0.5) / height;
    const double r2 = ((u - 0.5) * (u - 0.5) + (v - 0.5) * (v - 0.5)) * 2.0;
    return skyLevel + 260.0 * u + 140.0 * v - 120.0 * r2;
}

// Adds a circular Gaussian, out to the radius where it stops mattering.
void addGaussian(std::vector<float>& counts, const StarFieldFrame& frame, double cx, double cy, double peak, double sigma)
{
    if (peak <= negligibleCounts)
        return;
    const double reach = sigma * std::sqrt(2.0 * std::log(peak / negligibleCounts));
    const long x0 = std::max(0L, static_cast<long>(std::floor(cx - reach)));
    const long x1 = std::min(frame.width - 1, static_cast<long>(std::ceil(cx + reach)));
    const long y0 = std::max(0L, static_cast<long>(std::floor(cy - reach)));
    const long y1 = std::min(frame.height - 1, static_cast<long>(std::ceil(cy + reach)));
    const double scale = -0.5 / (sigma * sigma);
    for (long y = y0; y <= y1; ++y) {
        const double dy = y - cy;
        float* row = &counts[static_cast<size_t>(y) * static_cast<size_t>(frame.width)];
        for (long x = x0; x <= x1; ++x) {
            const double dx = x - cx;
            row[x] += static_cast<float>(peak * std::exp((dx * dx + dy * dy) * scale));
        }
    }
}

std::vector<Star> placeStars(const StarFieldFrame& frame, SampleRandom& random)
{
    const double area = static_cast<double>(frame.width) * static_cast<double>(frame.height);
    const long count = std::lround(starsPerPixel * area);
    // A handful of stars far above the clip level, so that every frame shows flat saturated cores.
    const long saturated = std::max(6L, count / 50);
    std::vector<Star> stars;
    stars.reserve(static_cast<size_t>(count + saturated));
    for (long i = 0; i < count + saturated; ++i) {
        Star star;
        star.x = random.uniform(0.0, static_cast<double>(frame.width));
        star.y = random.uniform(0.0, static_cast<double>(frame.height));
        if (i < saturated) {
            star.peak = frame.saturation * random.uniform(1.5, 12.0);
        } else {
            const double u = 1.0 - random.uniform();
            star.peak = std::min(faintestPeak * std::pow(u, -1.0 / brightnessSlope), 5.0 * frame.saturation);
        }
        stars.push_back(star);
    }
    return stars;
}

void markBadPixels(std::vector<float>& counts, const StarFieldFrame& frame, SampleRandom& random)
{
    const float bad = std::numeric_limits<float>::quiet_NaN();
    const size_t width = static_cast<size_t>(frame.width);
    // One column dead over its whole length, one from a third of the way up
    // (a charge trap), and scattered dead pixels.
    const long fullColumn = frame.width * 23 / 100;
    const long partColumn = frame.width * 61 / 100;
    for (long y = 0; y < frame.height; ++y) {
        counts[static_cast<size_t>(y) * width + static_cast<size_t>(fullColumn)] = bad;
        if (y >= frame.height / 3)
            counts[static_cast<size_t>(y) * width + static_cast<size_t>(partColumn)] = bad;
    }
    const long scattered = std::max(3L, frame.width * frame.height / 10000);
    for (long i = 0; i < scattered; ++i) {
        const long x = random.below(frame.width);
        const long y = random.below(frame.height);
        counts[static_cast<size_t>(y) * width + static_cast<size_t>(x)] = bad;
    }
}

}  // namespace

std::vector<float> renderStarField(const StarFieldFrame& frame)
{
    SampleRandom random(frame.seed);
    const size_t width = static_cast<size_t>(frame.width);
    std::vector<float> counts(width * static_cast<size_t>(frame.height));
    for (long y = 0; y < frame.height; ++y)
        for (long x = 0; x < frame.width; ++x)
            counts[static_cast<size_t>(y) * width + static_cast<size_t>(x)] =
                static_cast<float>(skyAt(x, y, frame.width, frame.height));

    for (const Star& star : placeStars(frame, random)) {
        addGaussian(counts, frame, star.x, star.y, star.peak, psfSigma);
        addGaussian(counts, frame, star.x, star.y, star.peak * haloFraction, haloSigma);
    }

    for (float& value : counts) {
        const double sigma = std::sqrt(readNoise * readNoise + std::max(0.0, static_cast<double>(value)) / gain);
        const double noisy = value + sigma * random.normal();
        value = static_cast<float>(std::clamp(noisy, 0.0, frame.saturation));
    }

    if (frame.badPixels)
        markBadPixels(counts, frame, random);
    return counts;
}

}  // namespace samples
