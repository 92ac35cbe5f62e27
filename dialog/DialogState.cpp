/*
 * Defines the variables the dialog's groups share, builds the histogram at its first dereference,
 * and resets that record in place.
 */
#include "DialogState.h"

#include <new>

Histogram& HistogramStore::get()
{
    if (!built_) {
        ::new (static_cast<void*>(storage_)) Histogram();
        built_ = true;
    }
    // The storage is declared as bytes, so std::launder is needed to reach the Histogram that
    // placement new built in them.
    return *std::launder(reinterpret_cast<Histogram*>(storage_));
}

namespace dialogState {

ImportSubject subject;
int16_t endingResult = 0;
LumoDialog dialogRef = nullptr;
bool markUndefined = false;
bool markWhiteClip = false;
bool markBlackClip = false;
ZoomState previewZoom;
PreviewViewport previewView;
LumoImage previewCanvas = nullptr;
LumoPoint dragAnchor = {0, 0};
std::optional<LumoPoint> previewPointer;
ProgressStrip progressStrip;
bool histogramPassRan = false;
HistogramStore histogram;
HistogramRequest histogramRequest;
HistogramOptions histogramOptions;
LevelScale levelScale;
LevelEditState levelEdit;

}  // namespace dialogState

void resetHistogram()
{
    Histogram& histogram = *dialogState::histogram;
    // Saved first, because the assignment of a fresh Histogram below overwrites these two fields
    // as well.
    const StretchFunction levelsFunction = histogram.levelsFunction;
    const int32_t decades = histogram.decades;
    histogram = Histogram();
    histogram.levelsFunction = levelsFunction;
    histogram.decades = decades;
}
