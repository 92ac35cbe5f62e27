/*
 * Turns the rows reported by the histogram pass and the preview render into a filled bar. The
 * progress procedures hand each row to the shared strip in dialogState, which moves its position
 * only when a repaint is due; drawing reads it back through filledWidth. startPass comes before a
 * pass, as a position left over from an earlier one would hold back repaints.
 */
#include "ProgressStrip.h"

#include "DialogBarrier.h"
#include "DialogManager.h"
#include "DialogState.h"
#include "ModuleDialogs.h"

namespace {

constexpr int32_t initialTotal = 100;
constexpr int32_t repaintsPerPass = 10;

// Repaints at once: the dialog handles no events while a pass runs.
void repaintStrip()
{
    itemSuite->invalidate(dialogState::progressStrip.item);
    itemSuite->update(dialogState::progressStrip.item);
}

void drawProgressStrip(LumoItem item, LumoDrawer drawer)
{
    LumoRect bounds = {};
    itemSuite->getBounds(item, &bounds);
    const LumoRect strip = {0, 0, bounds.right - bounds.left, bounds.bottom - bounds.top};
    drawerSuite->setColor(drawer, lumoColorFace);
    drawerSuite->fillRect(drawer, &strip);
    const LumoRect filled = {0, 0, dialogState::progressStrip.filledWidth(strip.right), strip.bottom};
    drawerSuite->setColor(drawer, lumoColorHighlight);
    drawerSuite->fillRect(drawer, &filled);
}

}  // namespace

void ProgressStrip::reset()
{
    total = 0;
    position = 0;
    // Divides the row count in both row methods, so it must not be 0.
    steps = repaintsPerPass;
}

bool ProgressStrip::histogramRowDone(int32_t row, int32_t rows, bool previewFollows)
{
    total = previewFollows ? 2 * rows : rows;
    // With 1000 rows and 10 steps, repaints fall at rows 100, 200 and so on. Below 10 rows the
    // quotient is 0 and each further row repaints; the last row does so in any case.
    if (position + rows / steps - 1 < row || row == rows) {
        position = row;
        return true;
    }
    return false;
}

bool ProgressStrip::previewRowDone(int32_t row, int32_t rows, bool afterHistogram)
{
    // After a histogram pass the render fills the second half.
    total = afterHistogram ? 2 * rows : rows;
    // A position still at 0 gives -rows here, so the first row reported repaints and moves the
    // strip into its second half.
    const int32_t done = afterHistogram ? position - rows : position;
    if (done + rows / steps - 1 < row || row == rows) {
        position = afterHistogram ? rows + row : row;
        return true;
    }
    return false;
}

int32_t ProgressStrip::filledWidth(int32_t width) const
{
    // A strip that was never given a pass shows nothing done.
    if (total == 0)
        return 0;
    // Multiplied in 64 bits before dividing: width 300 at 150 of 200 gives 225.
    return static_cast<int32_t>(static_cast<int64_t>(width) * position / total);
}

void initProgressStrip(LumoDialog dialog)
{
    ProgressStrip& strip = dialogState::progressStrip;
    LumoItem item = requireItem(dialog, importItem::progressStrip);
    itemSuite->setDrawProc(item, guarded<&drawProgressStrip>);
    strip.item = item;
    strip.position = 0;
    strip.total = initialTotal;
    strip.steps = repaintsPerPass;
}

void startPass()
{
    ProgressStrip& strip = dialogState::progressStrip;
    strip.total = 1;
    strip.position = 0;
    itemSuite->show(strip.item, 1);
}

void endPass()
{
    itemSuite->show(dialogState::progressStrip.item, 0);
}

void histogramProgress(int32_t row, int32_t rows)
{
    using namespace dialogState;
    // Makes previewProgress count its rows from the middle of the strip.
    histogramPassRan = true;
    if (progressStrip.histogramRowDone(row, rows, histogramRequest.previewOn))
        repaintStrip();
}

bool previewProgress(int32_t row, int32_t rows)
{
    using namespace dialogState;
    if (progressStrip.previewRowDone(row, rows, histogramPassRan))
        repaintStrip();
    // The render always runs to its end.
    return true;
}
