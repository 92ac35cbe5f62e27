#include "AboutBox.h"

#include "DialogBarrier.h"
#include "DialogManager.h"
#include "ModuleDialogs.h"
#include "ModuleEntry.h"
#include "ModuleVersion.h"

namespace {

constexpr char aboutDialogName[] = "FITS Format UI - About";
constexpr int32_t aboutDialogStyle = 6;

// The about bitmap's size, which the box takes on.
constexpr int32_t pictureWidth = 600;
constexpr int32_t pictureHeight = 400;
// Where the picture lies in the box, whatever the resource said.
constexpr LumoRect pictureBounds{0, 0, 599, 399};

// On the pale band the bitmap keeps free for it.
constexpr LumoPoint versionPosition{500, 215};

// The box ends the dialog manager's use, also when an error unwinds it.
class DialogSuitesRelease {
public:
    DialogSuitesRelease() = default;
    ~DialogSuitesRelease() { releaseDialogSuites(); }
    DialogSuitesRelease(const DialogSuitesRelease&) = delete;
    DialogSuitesRelease& operator=(const DialogSuitesRelease&) = delete;
};

// Grows the box to the picture around its centre and hands the picture
// item its procedures.
int32_t fitAboutBox(LumoDialog dialog)
{
    LumoItem picture = dialogSuite->getItem(dialog, aboutItem::picture);
    if (picture == nullptr)
        return missingItemError;

    // Half the difference on each side, truncated toward zero: the centre
    // stays, and an odd difference leaves the box one pixel off the picture.
    LumoRect bounds{};
    dialogSuite->getBounds(dialog, &bounds);
    int32_t dx = (pictureWidth - (bounds.right - bounds.left)) / 2;
    int32_t dy = (pictureHeight - (bounds.bottom - bounds.top)) / 2;
    LumoRect fitted{bounds.left - dx, bounds.top - dy, bounds.right + dx, bounds.bottom + dy};
    dialogSuite->setBounds(dialog, &fitted);

    itemSuite->setBounds(picture, &pictureBounds);
    itemSuite->setNotifyProc(picture, guarded<&onAboutClicked>);
    itemSuite->setDrawProc(picture, guarded<&drawAboutPicture>);
    return 0;
}

}  // namespace

void showAboutBox(void* pluginRef)
{
    {
        DialogSuitesRelease release;
        if (dialogSuite.isAvailable() && pluginRef != nullptr)
            dialogSuite->runModal(pluginRef, aboutDialogName, aboutDialogId, aboutDialogStyle,
                                  &initAboutBox, 0, nullptr);
    }
    // A failure inside the run ends it and is raised here, past the host's frames.
    raiseKeptDialogFailure();
}

int32_t initAboutBox(LumoDialog dialog)
{
    const ModuleEntry entry;
    if (dialog == nullptr)
        return missingItemError;
    try {
        return fitAboutBox(dialog);
    } catch (...) {
        keepDialogFailure(dialog);
        return missingItemError;
    }
}

void onAboutClicked(LumoItem item, LumoNotifier notifier)
{
    if (isUserChange(notifier))
        dialogSuite->endModal(itemSuite->getDialog(item), itemSuite->getItemNumber(item), 1);
}

void drawAboutPicture(LumoItem item, LumoDrawer drawer)
{
    itemSuite->defaultDraw(item, drawer);
    drawerSuite->drawText(drawer, moduleVersionLine, &versionPosition);
}
