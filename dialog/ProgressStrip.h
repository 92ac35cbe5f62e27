// The thin strip under the preview that shows how far the dialog's long
// passes have come: the histogram pass over the plane and the preview
// render. When both run for one change, each fills one half of the strip.
#pragma once

#include <cstdint>

#include "LumoSuites.h"

struct ProgressStrip {
    LumoItem item = nullptr;
    int32_t total = 0;     // steps that fill the strip
    int32_t position = 0;  // steps done
    int32_t steps = 10;    // a pass repaints about this many times

    // Total 0, position 0, steps 10; the item is kept.
    void reset();
    // Row of a histogram pass over rows rows is done, the preview render
    // following when previewFollows; answers whether to repaint the strip.
    bool histogramRowDone(int32_t row, int32_t rows, bool previewFollows);
    // Row of a render of rows picture rows is done, after a histogram pass
    // when afterHistogram; answers whether to repaint the strip.
    bool previewRowDone(int32_t row, int32_t rows, bool afterHistogram);
    // Pixels of a strip width pixels wide that show the steps done.
    int32_t filledWidth(int32_t width) const;
};

// Group 5 of the dialog init: the strip item and its drawing.
void initProgressStrip(LumoDialog dialog);
// Around each pass: the strip shown and empty, then hidden.
void startPass();
void endPass();
// The progress procedures handed to the histogram pass and the preview render.
void histogramProgress(int32_t row, int32_t rows);
bool previewProgress(int32_t row, int32_t rows);
