// The state that the import dialog's control groups share. One dialog runs
// at a time, so each is one module-level variable: constant-initialised,
// set by resetDialogState at each dialog entry and emptied by
// releaseDialogState at its end.
#pragma once

#include <cstdint>
#include <optional>

#include "Histogram.h"
#include "ImportSubject.h"
#include "LumoSuites.h"
#include "PreviewViewport.h"
#include "ProgressStrip.h"


// Maps level-slider positions to level values, in stretched units.
struct LevelScale {
    double typeMax = 0.0;       // upper end of the sample type's range
    double typeMin = 0.0;       // lower end of the sample type's range
    double spanHigh = 0.0;      // level at the sliders' right end
    double spanLow = 0.0;       // level at the sliders' left end
    double sliderSpan = 0.0;    // slider steps: the slider's width in pixels
    double sliderOrigin = 0.0;  // slider position of spanLow
    double dataMax = 0.0;       // range of the plane loaded when the dialog opened
    double dataMin = 0.0;
    double valueOrigin = 0.0;  // level at slider position 0
};

struct LevelEditState {
    int32_t previewPending = 0;  // the next applied levels re-render the preview
};

// The dialog's histogram. Its arrays keep the record from being built at
// load, so it is built in place on first use, which is always inside a host
// call; the module's unload never destroys it, and the dialog's release
// leaves no array behind for it to free.
class HistogramStore {
public:
    constexpr HistogramStore() = default;
    Histogram& operator*() { return get(); }
    Histogram* operator->() { return &get(); }

private:
    Histogram& get();

    alignas(Histogram) unsigned char storage_[sizeof(Histogram)] = {};
    bool built_ = false;
};

namespace dialogState {

extern ImportSubject subject;  // what the dialog shows and sets up
extern int16_t endingResult;   // what ends the import when a notifier ended the run; 0 for a cancel
extern LumoDialog dialogRef;            // the running import dialog
extern bool markUndefined;              // show undefined pixels red
extern bool markWhiteClip;              // show pixels above the white level green
extern bool markBlackClip;              // show pixels below the black level blue
extern ZoomState previewZoom;
extern PreviewViewport previewView;
extern LumoImage previewCanvas;  // the preview pane is composed here before it is shown
extern LumoPoint dragAnchor;     // last pointer position of a drag in the preview pane
extern std::optional<LumoPoint> previewPointer;  // last pointer position over the preview pane, if any
extern ProgressStrip progressStrip;
extern bool histogramPassRan;  // a histogram pass ran in the current update
extern HistogramStore histogram;
extern HistogramRequest histogramRequest;
extern HistogramOptions histogramOptions;
extern LevelScale levelScale;
extern LevelEditState levelEdit;

}  // namespace dialogState

// The histogram's start value: no arrays, no flags, yScale 1 and every
// other number 0, except the function its levels are in and its decades.
void resetHistogram();
