#include "ImportDialog.h"

#include <cstring>
#include <string>
#include <vector>

#include "DialogBarrier.h"
#include "DialogManager.h"
#include "DialogState.h"
#include "HostProtocol.h"
#include "HistogramView.h"
#include "ImageSelector.h"
#include "ModuleDialogs.h"
#include "ModuleEntry.h"
#include "OutputOptions.h"
#include "PreviewPane.h"
#include "ProgressStrip.h"
#include "StatisticsDisplay.h"
#include "StretchControls.h"

namespace {

constexpr char dialogName[] = "FITS Format UI";
constexpr int32_t importDialogStyle = 0;
constexpr char titlePrefix[] = "Tessary FITS Veyrant - ";

constexpr int32_t noItem = 0;
constexpr int32_t okResult = 1;
constexpr int32_t cancelResult = 2;

// However the modal run ends, also by an error raised inside it.
class DialogStateRelease {
public:
    DialogStateRelease() = default;
    ~DialogStateRelease() { releaseDialogState(); }
    DialogStateRelease(const DialogStateRelease&) = delete;
    DialogStateRelease& operator=(const DialogStateRelease&) = delete;
};

void endWith(LumoItem item, LumoNotifier notifier, int32_t result, LumoBoolean accepted)
{
    if (!isUserChange(notifier))
        return;
    itemSuite->defaultNotify(item, notifier);
    dialogSuite->endModal(itemSuite->getDialog(item), result, accepted);
}

void onOk(LumoItem item, LumoNotifier notifier)
{
    endWith(item, notifier, okResult, 1);
}

void onCancel(LumoItem item, LumoNotifier notifier)
{
    endWith(item, notifier, cancelResult, 0);
}

// Return and Escape end nothing: the dialog ends only through the two buttons' notifiers.
void initOkCancel(LumoDialog dialog)
{
    LumoItem ok = requireItem(dialog, importItem::ok);
    LumoItem cancel = requireItem(dialog, importItem::cancel);
    dialogSuite->setDefaultItem(dialog, noItem);
    dialogSuite->setCancelItem(dialog, noItem);
    itemSuite->setNotifyProc(ok, guarded<&onOk>);
    itemSuite->setNotifyProc(cancel, guarded<&onCancel>);
}

// The prefix and the file's name: the host's path after its last backslash.
void setDialogTitle(LumoDialog dialog)
{
    std::string title = titlePrefix;
    if (const FileSpec* spec = dialogState::subject.host->hostParams()->fileSpec) {
        const char* name = std::strrchr(spec->path, '\\');
        title += name != nullptr ? name + 1 : spec->path;
    }
    dialogSuite->setTitle(dialog, title.c_str());
}

using GroupInit = void (*)(LumoDialog dialog);

// The control groups in the order they are built. The order matters: the
// histogram pass sees the axis choice, the pane's fitted zoom is known
// before the level controls make the first picture, and the null-value
// radios see the depth the channel radios settled.
constexpr GroupInit groupInits[] = {
    &initOkCancel,          //  1 OK and Cancel: 1, 2
    &initPixelMarks,        //  2 pixel marks: 49-52
    &initStatisticsTexts,   //  3 statistics and readout texts: 18, 20, 22, 24, 31, 33, 35
    &initLevelLabels,       //  4 level-range texts and statistics ranges: 11, 12, 27, 29
    &initProgressStrip,     //  5 progress strip: 4
    &initStretchControls,   //  6 stretch function and a: 37, 39
    &initImagePlaneList,    //  7 image and plane: 15
    &initHistogramScale,    //  8 histogram y-axis: 53, 54
    &initHistogramPane,     //  9 histogram pane and the first histogram pass: 10, 9
    &initPreviewCheckBox,   // 10 Preview check box: 47
    &initPreviewPane,       // 11 preview pane: 3
    &initLevelControls,     // 12 level sliders, edits and Apply, the first preview render: 13, 14, 43, 45, 25
    &initZoomOut,           // 13 zoom out and zoom label: 5, 6
    &initZoomIn,            // 14 zoom in: 7
    &initChannels,          // 15 channels: 41, 42
    &initNullValues,        // 16 null values: 56, 57
};

}  // namespace

void runImportDialog(const ImportSubject& subject)
{
    resetDialogState();
    dialogState::subject = subject;

    int32_t result = -1;
    {
        DialogStateRelease release;
        dialogSuite.get();
        if (void* pluginRef = subject.host->hostParams()->pluginRef)
            result = dialogSuite->runModal(pluginRef, dialogName, importDialogId, importDialogStyle,
                                           &initImportDialog, 0, nullptr);
    }
    // A failure inside the run ends it and is raised here, past the host's frames.
    raiseKeptDialogFailure();
    // A notifier that ended the run may have kept its own code (a plane
    // that cannot be read); every other ending is a cancel.
    if (result != okResult)
        throw ImportFailure{dialogState::endingResult != 0 ? dialogState::endingResult : resultCancelled};
}

void resetDialogState()
{
    using namespace dialogState;
    subject = ImportSubject{};
    endingResult = 0;
    dialogRef = nullptr;
    resetHistogram();
    // The sample type's range stays; the slider mapping starts afresh.
    levelScale = LevelScale{levelScale.typeMax, levelScale.typeMin};
    histogramOptions = {true, true};
    histogramRequest.firstLevels = false;
    histogramRequest.previewOn = true;
    previewView.reset();
    previewZoom.reset();
    previewPointer.reset();
    levelEdit = {0};
    progressStrip.reset();
    markUndefined = true;
    markWhiteClip = true;
    markBlackClip = true;
    previewCanvas = nullptr;
}

void releaseDialogState()
{
    using namespace dialogState;
    previewView.releasePicture();
    if (previewCanvas != nullptr) {
        imageSuite->destroy(previewCanvas);
        previewCanvas = nullptr;
    }
    std::vector<double>().swap(histogram->bins);
    std::vector<int32_t>().swap(histogram->ticks);
    markUndefined = false;
    markWhiteClip = false;
    markBlackClip = false;
    histogramOptions = {false, false};
    releaseDialogSuites();
}

int32_t initImportDialog(LumoDialog dialog)
{
    const ModuleEntry entry;
    dialogState::dialogRef = dialog;
    if (dialog == nullptr)
        return missingItemError;
    try {
        setDialogTitle(dialog);
        for (GroupInit init : groupInits)
            init(dialog);
    } catch (const MissingDialogItem&) {
        return missingItemError;
    } catch (...) {
        // Any other failure ends the run and is raised once the host returned.
        keepDialogFailure(dialog);
        return missingItemError;
    }
    return 0;
}
