#include "PreviewPane.h"

#include <cstdint>
#include <optional>

#include "DialogBarrier.h"
#include "DialogManager.h"
#include "DialogState.h"
#include "ModuleDialogs.h"
#include "ModuleEntry.h"
#include "Platform.h"
#include "ProgressStrip.h"
#include "StatisticsDisplay.h"

namespace {

constexpr int32_t paneMargin = 50;
// Zooming out stops once the picture would be no larger than this part of the pane.
constexpr int32_t smallestPaneShare = 3;

// The dialog manager's number-to-text conversion of the zoom label: at most
// 12 bytes, 6 decimals, trailing zeros dropped, a percent sign appended.
constexpr int32_t zoomLabelLength = 12;
constexpr int32_t zoomLabelDecimals = 6;

// Win32 values that make a button's text wrap and sit at its top.
constexpr LONG buttonMultiLine = 0x2000;  // BS_MULTILINE
constexpr LONG buttonTop = 0x0400;        // BS_TOP
constexpr UINT redrawFrame = 0x0020;      // SWP_FRAMECHANGED
constexpr intptr_t notTopmost = -2;       // HWND_NOTOPMOST

FitsImage& image()
{
    return *dialogState::subject.image;
}

bool previewTicked(LumoDialog dialog)
{
    return itemSuite->isChecked(requireItem(dialog, importItem::preview)) != 0;
}

void enableItem(LumoDialog dialog, int32_t number, bool enabled)
{
    itemSuite->enable(requireItem(dialog, number), enabled ? 1 : 0);
}

// The picture size of the image at a zoom factor.
void pictureSize(double factor, int32_t& width, int32_t& height)
{
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    image().dimensions(imageWidth, imageHeight);
    width = zoomedExtent(imageWidth, factor);
    height = zoomedExtent(imageHeight, factor);
}

// Asked after the index has its new value. From 400 % and 200 % zooming out
// is always allowed.
bool canZoomOut()
{
    using namespace dialogState;
    if (previewZoom.index < fullSizeZoomIndex)
        return true;
    int32_t width = 0;
    int32_t height = 0;
    pictureSize(previewZoom.factor, width, height);
    return width > previewView.viewWidth() / smallestPaneShare &&
        height > previewView.viewHeight() / smallestPaneShare && previewZoom.index < smallestZoomIndex;
}

// A larger step is offered only where its picture may be had: not larger
// than the viewport takes, nor than a picture the dialog manager refused.
bool canZoomIn()
{
    using namespace dialogState;
    if (previewZoom.index <= largestZoomIndex)
        return false;
    int32_t width = 0;
    int32_t height = 0;
    pictureSize(1.0 / zoomTable[previewZoom.index - 1], width, height);
    return previewView.mayHold(width, height);
}

void showZoomLabel(LumoDialog dialog)
{
    char text[zoomLabelLength] = {};
    basicSuite->numberToText(static_cast<float>(dialogState::previewZoom.factor * 100.0), text, zoomLabelLength,
                             zoomLabelDecimals, 1, 1);
    itemSuite->setText(requireItem(dialog, importItem::zoomLabel), text);
}

// Gives the viewport a picture of the image's size at the current zoom.
// Where the dialog manager cannot make that picture, the zoom steps out
// until it can; the pane stays black when not even the smallest step has
// one, or when the picture would have no rows or no columns. Answers
// whether there is a picture to render into.
bool preparePicture(LumoDialog dialog)
{
    using namespace dialogState;
    const int32_t requestedIndex = previewZoom.index;
    for (;;) {
        int32_t width = 0;
        int32_t height = 0;
        pictureSize(previewZoom.factor, width, height);
        if (width <= 0 || height <= 0) {
            previewView.releasePicture();
            break;
        }
        if (previewView.hasPicture() && previewView.pictureWidth() == width && previewView.pictureHeight() == height)
            break;
        if (previewView.mayHold(width, height) && previewView.resizePicture(width, height))
            break;
        if (previewZoom.index >= smallestZoomIndex) {
            previewView.releasePicture();
            break;
        }
        previewZoom.zoomOut();
    }
    if (previewZoom.index != requestedIndex) {
        showZoomLabel(dialog);
        enableItem(dialog, importItem::zoomOut, canZoomOut());
        enableItem(dialog, importItem::zoomIn, canZoomIn());
    }
    return previewView.hasPicture();
}

void renderPicture()
{
    using namespace dialogState;
    LumoImage picture = previewView.picture();
    PixelAccess pixels(picture);
    if (pixels.first() == nullptr)
        return;
    const PreviewPixels target = {pixels.first(), imageSuite->getWidth(picture),
                                             imageSuite->getHeight(picture), imageSuite->getRowBytes(picture)};
    image().renderPreview(target, markWhiteClip, markUndefined, markBlackClip, &previewProgress, *histogram);
}

// X, Y and Value of the image pixel under the pointer, blank while the
// pointer has not been over the picture since Preview was ticked, lies
// beside it or has left the pane. The value is shown as it is: its range is the value alone.
void showPixelReadout(LumoDialog dialog)
{
    using namespace dialogState;
    LumoItem readoutX = requireItem(dialog, importItem::readoutX);
    LumoItem readoutY = requireItem(dialog, importItem::readoutY);
    LumoItem readoutValue = requireItem(dialog, importItem::readoutValue);
    std::optional<LumoPoint> pixel;
    if (previewPointer && previewTicked(dialog)) {
        int32_t width = 0;
        int32_t height = 0;
        image().dimensions(width, height);
        pixel = previewView.paneToImage(previewPointer->x, previewPointer->y, width, height);
    }
    if (!pixel) {
        for (LumoItem readout : {readoutX, readoutY, readoutValue})
            itemSuite->setText(readout, "");
        return;
    }
    itemSuite->setIntValue(readoutX, pixel->x);
    itemSuite->setIntValue(readoutY, pixel->y);
    const float value = static_cast<float>(image().pixelValue(pixel->x, pixel->y));
    itemSuite->setMinFloatValue(readoutValue, value);
    itemSuite->setMaxFloatValue(readoutValue, value);
    itemSuite->setFloatValue(readoutValue, value);
}

void drawPreviewPane(LumoItem item, LumoDrawer drawer)
{
    using namespace dialogState;
    if (previewCanvas == nullptr)
        return;
    {
        ImageDrawing canvas(previewCanvas);
        const LumoRgbColor black = {0, 0, 0};
        drawerSuite->setRgbColor(canvas.drawer(), &black);
        const LumoRect pane = {0, 0, previewView.viewWidth(), previewView.viewHeight()};
        drawerSuite->fillRect(canvas.drawer(), &pane);
        if (previewTicked(itemSuite->getDialog(item)) && previewView.hasPicture()) {
            const LumoPoint origin = previewView.drawOrigin();
            drawerSuite->drawImage(canvas.drawer(), previewView.picture(), &origin);
        }
    }
    const LumoPoint corner = {0, 0};
    drawerSuite->drawImage(drawer, previewCanvas, &corner);
}

LumoBoolean trackPreviewPane(LumoItem item, LumoTracker tracker)
{
    using namespace dialogState;
    const int32_t action = trackerSuite->getAction(tracker);
    LumoPoint point = {0, 0};
    trackerSuite->getPoint(tracker, &point);

    // The picture follows the pointer: dragging right shows more of the image's left side.
    if (action == lumoTrackPressed) {
        dragAnchor = point;
    } else if (action == lumoTrackDragged) {
        previewView.panBy(dragAnchor.x - point.x, dragAnchor.y - point.y);
        dragAnchor = point;
        itemSuite->invalidate(item);
    } else if (action == lumoTrackReleased) {
        dragAnchor = {0, 0};
    }

    // A point outside the pane is the pointer leaving it.
    const bool overPane = point.x >= 0 && point.y >= 0 && point.x < previewView.viewWidth() &&
                          point.y < previewView.viewHeight();
    previewPointer = overPane ? std::optional<LumoPoint>(point) : std::nullopt;
    showPixelReadout(itemSuite->getDialog(item));
    return 1;
}

void onZoomOut(LumoItem item, LumoNotifier notifier)
{
    using namespace dialogState;
    if (!isUserChange(notifier) || previewZoom.index >= smallestZoomIndex)
        return;
    LumoDialog dialog = itemSuite->getDialog(item);
    previewZoom.zoomOut();
    // Both buttons before the render, which may have to step out further.
    enableItem(dialog, importItem::zoomOut, canZoomOut());
    enableItem(dialog, importItem::zoomIn, canZoomIn());
    showZoom(dialog, true);
}

void onZoomIn(LumoItem item, LumoNotifier notifier)
{
    using namespace dialogState;
    if (!isUserChange(notifier) || previewZoom.index <= largestZoomIndex)
        return;
    LumoDialog dialog = itemSuite->getDialog(item);
    previewZoom.zoomIn();
    enableItem(dialog, importItem::zoomIn, canZoomIn());
    enableItem(dialog, importItem::zoomOut, true);
    showZoom(dialog, true);
}

void onPreviewToggled(LumoItem item, LumoNotifier notifier)
{
    using namespace dialogState;
    const bool on = itemSuite->isChecked(item) != 0;
    dialogState::subject.choices->showPreview = on ? 1 : 0;
    histogramRequest.previewOn = on;
    if (!isUserChange(notifier))
        return;

    itemSuite->defaultNotify(item, notifier);
    LumoDialog dialog = itemSuite->getDialog(item);
    // The pointer is on the check box now, not over the picture.
    previewPointer.reset();
    refreshPreview(dialog);
    enableItem(dialog, importItem::zoomOut, on && canZoomOut());
    enableItem(dialog, importItem::zoomIn, on && canZoomIn());
}

void onMarkToggled(LumoItem item, LumoNotifier notifier)
{
    using namespace dialogState;
    if (!isUserChange(notifier))
        return;
    itemSuite->defaultNotify(item, notifier);
    const bool on = itemSuite->isChecked(item) != 0;
    const uint8_t kept = on ? 1 : 0;
    DialogChoices& options = *dialogState::subject.choices;
    switch (itemSuite->getItemNumber(item)) {
    case importItem::markUndefined:
        markUndefined = on;
        options.markUndefined = kept;
        break;
    case importItem::markWhiteClip:
        markWhiteClip = on;
        options.markWhiteClip = kept;
        break;
    case importItem::markBlackClip:
        markBlackClip = on;
        options.markBlackClip = kept;
        break;
    default:
        break;
    }
    refreshPreview(itemSuite->getDialog(item));
}

// The mark labels are longer than their column is wide.
void wrapLabelText(LumoItem item)
{
    HWND window = itemSuite->getNativeWindow(item);
    if (window == nullptr)
        return;
    // The host's own window procedure answers the messages these send.
    const CallIntoHost lent;
    SetWindowLongA(window, GWL_STYLE, GetWindowLongA(window, GWL_STYLE) | buttonMultiLine | buttonTop);
    SetWindowPos(window, reinterpret_cast<HWND>(notTopmost), 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | redrawFrame);
}

}  // namespace

void initPixelMarks(LumoDialog dialog)
{
    using namespace dialogState;
    const DialogChoices& options = *dialogState::subject.choices;
    markUndefined = options.markUndefined != 0;
    markWhiteClip = options.markWhiteClip != 0;
    markBlackClip = options.markBlackClip != 0;

    const struct {
        int32_t item;
        bool checked;
    } marks[] = {{importItem::markUndefined, markUndefined},
                 {importItem::markWhiteClip, markWhiteClip},
                 {importItem::markBlackClip, markBlackClip}};
    for (const auto& mark : marks) {
        LumoItem item = requireItem(dialog, mark.item);
        itemSuite->setNotifyProc(item, guarded<&onMarkToggled>);
        itemSuite->setChecked(item, mark.checked ? 1 : 0);
    }
    for (int32_t number : {importItem::markUndefined, importItem::markWhiteClip, importItem::markBlackClip, importItem::axisCaption})
        wrapLabelText(requireItem(dialog, number));
}

void initPreviewCheckBox(LumoDialog dialog)
{
    LumoItem item = requireItem(dialog, importItem::preview);
    itemSuite->setChecked(item, dialogState::subject.choices->showPreview);
    itemSuite->setNotifyProc(item, guarded<&onPreviewToggled>);
}

void initPreviewPane(LumoDialog dialog)
{
    using namespace dialogState;
    int32_t width = 0;
    int32_t height = 0;
    image().dimensions(width, height);

    LumoItem pane = requireItem(dialog, importItem::previewPane);
    LumoRect bounds = {};
    itemSuite->getBounds(pane, &bounds);
    itemSuite->setDrawProc(pane, guarded<&drawPreviewPane>);
    itemSuite->setTrackProc(pane, guarded<&trackPreviewPane>);
    itemSuite->setTrackMask(pane, lumoTrackMaskAll);

    const int32_t paneWidth = bounds.right - bounds.left;
    const int32_t paneHeight = bounds.bottom - bounds.top;
    previewCanvas = imageSuite->createCanvas(paneWidth, paneHeight);
    previewView.setMargin(paneMargin);
    previewView.setViewSize(paneWidth, paneHeight);
    // The first refresh of the levels makes the picture.
    previewZoom.fitTo(width, height, previewView);
}

void initZoomOut(LumoDialog dialog)
{
    LumoItem zoomOut = requireItem(dialog, importItem::zoomOut);
    LumoItem label = requireItem(dialog, importItem::zoomLabel);
    itemSuite->setNotifyProc(zoomOut, guarded<&onZoomOut>);
    itemSuite->enable(zoomOut, canZoomOut() ? 1 : 0);
    itemSuite->setJustify(label, lumoJustifyCenter);
    showZoom(dialog, false);
}

void initZoomIn(LumoDialog dialog)
{
    LumoItem zoomIn = requireItem(dialog, importItem::zoomIn);
    itemSuite->setNotifyProc(zoomIn, guarded<&onZoomIn>);
    itemSuite->enable(zoomIn, canZoomIn() ? 1 : 0);
}

void refreshPreview(LumoDialog dialog)
{
    using namespace dialogState;
    // A standard deviation left by the histogram pass is shown once measured.
    const bool spreadPending = histogram->spreadPending;
    if (previewTicked(dialog) && preparePicture(dialog)) {
        startPass();
        renderPicture();
        endPass();
    }
    if (spreadPending) {
        image().completeSpread(*histogram);
        showHistogramStatistics(dialog);
    }
    histogramPassRan = false;
    showPlaneRange(dialog);
    // The picture, the plane or the stretch may have changed under the pointer.
    showPixelReadout(dialog);
    itemSuite->invalidate(requireItem(dialog, importItem::previewPane));
}

void showZoom(LumoDialog dialog, bool render)
{
    showZoomLabel(dialog);
    if (render)
        refreshPreview(dialog);
    itemSuite->invalidate(requireItem(dialog, importItem::previewPane));
}
