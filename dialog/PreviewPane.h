// The preview pane of the import dialog: the stretched image at the chosen
// zoom, panned by dragging, with the readouts of the pixel under the
// pointer, the zoom buttons, and the Preview and pixel-mark check boxes.
#pragma once

#include "LumoSuites.h"

// Group inits of the import dialog.
void initPixelMarks(LumoDialog dialog);       // items 49 to 52
void initPreviewCheckBox(LumoDialog dialog);  // item 47
void initPreviewPane(LumoDialog dialog);      // item 3: canvas, viewport, fitted zoom
void initZoomOut(LumoDialog dialog);          // items 5 and 6
void initZoomIn(LumoDialog dialog);           // item 7

// Re-renders the preview while Preview is ticked, updates the Min and Max
// texts and asks for the pane to be redrawn.
void refreshPreview(LumoDialog dialog);
// Shows the zoom in its label, re-rendering first when render is set.
void showZoom(LumoDialog dialog, bool render);
