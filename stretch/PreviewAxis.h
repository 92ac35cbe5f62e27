// Which plane pixels a preview picture pixel shows, along one axis. The
// picture's size is the plane's size times the zoom, truncated, so columns
// and rows each have their own ratio: a wide plane of few rows is shrunk
// across by its width and down by its height.
#pragma once

#include <algorithm>
#include <cstdint>

struct PreviewAxis {
    PreviewAxis(int32_t planeExtent, int32_t pictureExtent)
            : ratio(static_cast<double>(planeExtent) / pictureExtent),
              block(ratio > 1.0 ? static_cast<int32_t>(ratio) : 1), last(planeExtent - 1)
    {
    }

    bool shrinks() const { return ratio > 1.0; }

    // The first plane pixel of picture pixel i. Shrinking, picture pixels
    // stand for adjacent blocks, which never reach past the plane's end;
    // enlarging or 1:1, each plane pixel is repeated.
    int32_t first(int32_t i) const
    {
        return shrinks() ? i * block : std::min(static_cast<int32_t>(ratio * i), last);
    }

    double ratio;   // plane pixels per picture pixel
    int32_t block;  // plane pixels averaged into one picture pixel
    int32_t last;   // the plane's last pixel
};
