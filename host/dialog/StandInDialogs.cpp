/*
 * Runs a module's modal dialog from start to finish without a screen, and checks the handles the
 * module passes back. runModal builds the dialog from its resource, makes it current, lets the
 * module's init procedure and then the user act on it, and records the outcome in runs. The lookup
 * functions accept a dialog's handles only while it is current; otherwise they log a protocol
 * error and answer null. Images are independent of runs: they stay in images_ until destroyImage
 * or the end of the manager.
 */
#include "StandInDialogs.h"

#include <cstdint>
#include <new>
#include <stdexcept>

#include "BitmapResource.h"
#include "DialogResource.h"
#include "DialogSnapshot.h"
#include "ModuleFileError.h"
#include "ModuleResourceArchive.h"

namespace {

// Set by the constructor and cleared by the destructor, so null means that no manager exists.
StandInDialogs* activeDialogs = nullptr;

// Makes a dialog the current one for the length of its modal run, also
// when an error from the module unwinds the run.
class CurrentDialog {
public:
    CurrentDialog(ModalDialog*& current, ModalDialog& dialog) : current_(current) { current_ = &dialog; }
    ~CurrentDialog() { current_ = nullptr; }
    CurrentDialog(const CurrentDialog&) = delete;
    CurrentDialog& operator=(const CurrentDialog&) = delete;

private:
    // Refers to the manager's own pointer, so that clearing it here ends the dialog's time as the
    // current one.
    ModalDialog*& current_;
};

void pressOk(ModalDialog& dialog)
{
    dialog.perform(UserAction{UserAction::Kind::ok});
}

}  // namespace

StandInDialogs::StandInDialogs() : user(pressOk)
{
    // A throw here leaves the first manager registered, since the destructor does not run for an
    // object whose constructor threw.
    if (activeDialogs != nullptr)
        throw std::logic_error("only one dialog manager at a time");
    activeDialogs = this;
}

StandInDialogs::~StandInDialogs()
{
    activeDialogs = nullptr;
}

StandInDialogs* StandInDialogs::active()
{
    return activeDialogs;
}

int32_t StandInDialogs::runModal(void* pluginRef, const char* name, int32_t resourceId, int32_t style,
                                 LumoInitProc init)
{
    constexpr int32_t notShown = -1;
    // The refusals from here to the building of the dialog come before an entry is added to runs,
    // so a refused call leaves a protocol error and no run.
    if (current_ != nullptr) {
        protocolError("runModal: a modal dialog is already running");
        return notShown;
    }
    if (pluginRef != pluginReference()) {
        protocolError("runModal: not the plug-in reference the host gave");
        return notShown;
    }
    const ModuleResource* resource = resources.find(dialogType, resourceId);
    if (resource == nullptr) {
        protocolError("runModal: the module has no dialog resource " + std::to_string(resourceId));
        return notShown;
    }
    // Declared before the dialog, which keeps a reference to it: locals are destroyed in reverse
    // order, so the source goes last.
    DialogResource source;
    try {
        source = parseDialogResource(resourceId, resource->data);
    } catch (const ModuleFileError& error) {
        protocolError(std::string("runModal: ") + error.what());
        return notShown;
    }

    // The module's frames lie below: a window that cannot be had ends the
    // run here, as one the manager could not show.
    const std::string dialogName = name != nullptr ? name : "";
    std::unique_ptr<ModalDialog> built;
    try {
        built = std::make_unique<ModalDialog>(*this, source, dialogName);
    } catch (const std::bad_alloc&) {
        protocolError("runModal: no memory for dialog " + std::to_string(resourceId));
        return notShown;
    }
    ModalDialog& dialog = *built;

    runs.emplace_back();
    size_t run = runs.size() - 1;
    runs[run].name = dialogName;
    runs[run].resourceId = resourceId;
    runs[run].style = style;
    // Set before init runs, because init's own calls on the dialog need its handles to resolve.
    // Declared after built, it clears current_ before the dialog is destroyed.
    CurrentDialog currentDialog(current_, dialog);
    // Zero means go on, and a missing init counts as zero. After any other value nothing is
    // painted and no user acts: the run answers -1 and its record keeps the title.
    int32_t initResult = init != nullptr ? init(&dialog) : 0;
    runs[run].initResult = initResult;
    if (initResult != 0) {
        runs[run].title = dialog.title;
        return notShown;
    }
    // The init procedure may have ended the dialog already; its result then stands and the user is
    // not called.
    if (!dialog.ended()) {
        dialog.paint();
        try {
            user(dialog);
            // Caught just below, so a user who merely stops is recorded like one whose action
            // failed: the reason goes into failure and the run ends unaccepted with -1. Other
            // exceptions leave runModal.
            if (!dialog.ended())
                throw ActionError("the dialog was still open when the user stopped");
        } catch (const ActionError& error) {
            runs[run].failure = error.what();
            dialog.end(notShown, false);
        }
    }
    // Also reached when init ended the dialog or the user failed, but not when init refused. A
    // failed write is noted in the run and does not change the dialog's result.
    if (!finalSnapshotPath.empty()) {
        try {
            writeDialogSnapshot(dialog, finalSnapshotPath);
        } catch (const ActionError& error) {
            runs[run].failure = error.what();
        }
    }
    runs[run].title = dialog.title;
    runs[run].result = dialog.result();
    runs[run].accepted = dialog.accepted();
    return dialog.result();
}

std::unique_ptr<DialogImage> StandInDialogs::bitmap(int32_t resourceId)
{
    const ModuleResource* resource = resources.find(bitmapType, resourceId);
    if (resource == nullptr) {
        protocolError("the module has no bitmap resource " + std::to_string(resourceId));
        return nullptr;
    }
    try {
        return parseBitmapResource(resourceId, resource->data);
    } catch (const ModuleFileError& error) {
        protocolError(error.what());
        return nullptr;
    }
}

// A negative size is a protocol error, but a size that is too large answers null without one. A
// width or height of zero passes these checks.
DialogImage* StandInDialogs::createImage(int32_t width, int32_t height)
{
    if (width < 0 || height < 0) {
        protocolError("create image: negative size " + std::to_string(width) + " x " + std::to_string(height));
        return nullptr;
    }
    // Computed in 64 bits. Once rowBytes is known to fit in 32 bits, its product with height
    // cannot overflow. With the default limit of 536870912 bytes, 20000 x 10000 needs 80000 *
    // 10000 = 800000000 and is refused.
    const int64_t rowBytes = int64_t{width} * 4;
    if (rowBytes > INT32_MAX || rowBytes * height > imageByteLimit)
        return nullptr;
    try {
        images_.push_back(std::make_unique<DialogImage>(width, height));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return images_.back().get();
}

void StandInDialogs::destroyImage(LumoImage handle)
{
    for (auto image = images_.begin(); image != images_.end(); ++image) {
        if (image->get() == handle) {
            // An image still in use is reported and then destroyed all the same, so pointers to it
            // or to its drawer are dead afterwards.
            if ((*image)->pixelAccessDepth != 0 || (*image)->drawer != nullptr)
                protocolError("destroy image: pixel access or drawing still open");
            images_.erase(image);
            return;
        }
    }
    protocolError("destroy image: not a live image");
}

// Compares addresses and never reads through the handle, so a stale or foreign one can be tested
// too.
DialogImage* StandInDialogs::image(LumoImage handle, const char* operation)
{
    for (const auto& image : images_)
        if (image.get() == handle)
            return image.get();
    protocolError(std::string(operation) + ": not a live image");
    return nullptr;
}

ModalDialog* StandInDialogs::dialog(LumoDialog handle, const char* operation)
{
    if (current_ != nullptr && handle == current_)
        return current_;
    protocolError(std::string(operation) + ": not the running dialog");
    return nullptr;
}

DialogItem* StandInDialogs::item(LumoItem handle, const char* operation)
{
    DialogItem* found = current_ != nullptr ? current_->findItem(handle) : nullptr;
    if (found == nullptr)
        protocolError(std::string(operation) + ": not an item of the running dialog");
    return found;
}

DialogList* StandInDialogs::list(LumoList handle, const char* operation)
{
    DialogList* found = current_ != nullptr ? current_->findList(handle) : nullptr;
    if (found == nullptr)
        protocolError(std::string(operation) + ": not a list of the running dialog");
    return found;
}

ListEntry* StandInDialogs::entry(LumoEntry handle, const char* operation)
{
    ListEntry* found = current_ != nullptr ? current_->findEntry(handle) : nullptr;
    if (found == nullptr)
        protocolError(std::string(operation) + ": not a list entry of the running dialog");
    return found;
}

// Drawers come from two places: the running dialog's own are searched first, then those open on
// images, which are found without a dialog as well.
Drawer* StandInDialogs::drawer(LumoDrawer handle, const char* operation)
{
    if (current_ != nullptr)
        if (Drawer* found = current_->findDrawer(handle))
            return found;
    for (const auto& image : images_)
        if (image->drawer != nullptr && image->drawer.get() == handle)
            return image->drawer.get();
    protocolError(std::string(operation) + ": not a drawer in use");
    return nullptr;
}

// A notifier is good only while the dialog lists it as live, so a module that kept one from an
// earlier notification gets null.
const LumoNotifierRecord* StandInDialogs::notifier(LumoNotifier handle, const char* operation)
{
    if (current_ != nullptr && current_->isLive(handle))
        return handle;
    protocolError(std::string(operation) + ": not the notifier of a notification under way");
    return nullptr;
}

LumoTrackerRecord* StandInDialogs::tracker(LumoTracker handle, const char* operation)
{
    LumoTrackerRecord* found = current_ != nullptr ? current_->findTracker(handle) : nullptr;
    if (found == nullptr)
        protocolError(std::string(operation) + ": not the tracker of a pointer action under way");
    return found;
}
