// The preview render: the plane drawn into the dialog's picture, stretched
// and levelled as an 8-bit delivery would be, shrunk by block means or
// enlarged by repetition, with colour marks for undefined and clipped pixels.
#pragma once

#include <cstdint>

#include "Histogram.h"
#include "PixelColours.h"
#include "PlaneView.h"
#include "Stretch.h"

// A picture of 32-bit pixels (blue, green, red, 255), top row first,
// rowBytes apart.
struct PreviewPixels {
    uint8_t* first;
    int32_t width;
    int32_t height;
    int32_t rowBytes;
};

// Called after each picture row with the row and the row count; false stops the render.
using PreviewProgress = bool (*)(int32_t row, int32_t rows);

// Renders the plane with `levelled`, whose levels map to 0..255 and whose
// undefined results are NaN. Completes the standard deviation of spread,
// when it is pending, from the stretched rows the render reads and then
// the rest. A render that is stopped leaves the rows after the stop as
// they were.
void renderPlanePreview(const PlaneView& plane, const Stretch& levelled, const PixelColours& colours,
                        const PreviewPixels& picture, PreviewProgress progress, Histogram& spread);
