// The stand-in host's dialog manager. There is no screen: a dialog's
// window is an image in memory, and its user is a procedure that acts on
// it (a list of actions read from a file, or a test) until it ends.
// The suites' entry points reach the one live manager through active().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DialogImage.h"
#include "ModalDialog.h"
#include "ModuleResources.h"

// What became of one modal run.
struct DialogRun {
    std::string name;
    int32_t resourceId = 0;
    int32_t style = 0;  // recorded; the stand-in shows every style alike
    std::string title;
    int32_t initResult = 0;
    int32_t result = -1;
    bool accepted = false;
    // Why the user could not go on: an action the dialog could not take.
    std::string failure;
};

class StandInDialogs {
public:
    StandInDialogs();
    ~StandInDialogs();
    StandInDialogs(const StandInDialogs&) = delete;
    StandInDialogs& operator=(const StandInDialogs&) = delete;

    static StandInDialogs* active();
    // The plug-in reference the host hands the module for its dialogs.
    void* pluginReference() { return this; }

    // The module's resources, read from its file: its dialogs and their
    // pictures are built from these, and a dialog it does not carry cannot
    // be shown.
    ModuleResources resources;

    // Acts on each dialog once its init procedure has run; it must end the
    // dialog. Without one the user presses OK at once.
    std::function<void(ModalDialog&)> user;
    // When set, a snapshot of each dialog is written here just before it ends.
    std::string finalSnapshotPath;
    // The most bytes one image may take; larger images cannot be had and
    // are answered with null, as a manager out of memory would.
    int64_t imageByteLimit = int64_t{512} << 20;

    std::vector<DialogRun> runs;
    // Files snapshots were written to, in order.
    std::vector<std::string> snapshots;
    // What a real dialog manager would reject.
    std::vector<std::string> protocolErrors;
    int yieldCalls = 0;

    // The dialog of the modal run under way, or null.
    ModalDialog* current() { return current_; }
    size_t liveImageCount() const { return images_.size(); }

    // Called by the entry points of the suites.
    int32_t runModal(void* pluginRef, const char* name, int32_t resourceId, int32_t style, LumoInitProc init);
    // The module's bitmap resource, or null with a protocol error when it
    // has none or the bitmap is damaged.
    std::unique_ptr<DialogImage> bitmap(int32_t resourceId);
    DialogImage* createImage(int32_t width, int32_t height);
    void destroyImage(LumoImage handle);
    // The handle's object, or null with a protocol error naming the operation.
    DialogImage* image(LumoImage handle, const char* operation);
    ModalDialog* dialog(LumoDialog handle, const char* operation);
    DialogItem* item(LumoItem handle, const char* operation);
    DialogList* list(LumoList handle, const char* operation);
    ListEntry* entry(LumoEntry handle, const char* operation);
    Drawer* drawer(LumoDrawer handle, const char* operation);
    const LumoNotifierRecord* notifier(LumoNotifier handle, const char* operation);
    LumoTrackerRecord* tracker(LumoTracker handle, const char* operation);
    void protocolError(const std::string& message) { protocolErrors.push_back(message); }

private:
    ModalDialog* current_ = nullptr;
    std::vector<std::unique_ptr<DialogImage>> images_;
};
