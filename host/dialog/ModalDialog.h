// A dialog while its modal run lasts: its items built from the module's
// resource, what the module set on it, the notifications and pointer
// tracking a user's actions cause, and its window's pixels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DialogImage.h"
#include "DialogItem.h"
#include "DialogResource.h"
#include "DialogView.h"
#include "Drawer.h"
#include "ItemEvents.h"
#include "LumoSuites.h"
#include "UserAction.h"

struct LumoDialogRecord {};

class StandInDialogs;

class ModalDialog : public LumoDialogRecord {
public:
    // source must outlive the dialog.
    ModalDialog(StandInDialogs& manager, const DialogResource& source, const std::string& name);
    ~ModalDialog();
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;

    // The buttons Return and Escape stand for unless the module says otherwise.
    static constexpr int32_t okButtonNumber = 1;
    static constexpr int32_t cancelButtonNumber = 2;

    StandInDialogs& manager;
    const DialogResource& source;
    const std::string name;
    std::string title;
    // The client area on the screen, in pixels.
    LumoRect bounds;
    int32_t defaultItem;
    int32_t cancelItem;

    const std::vector<std::unique_ptr<DialogItem>>& items() const { return items_; }
    // Null when there is no such item.
    DialogItem* findItem(int32_t number);
    // Throws std::out_of_range when there is no such item.
    DialogItem& item(int32_t number);
    // Null for handles that are not of this dialog.
    DialogItem* findItem(const LumoItemRecord* handle);
    DialogList* findList(const LumoListRecord* handle);
    ListEntry* findEntry(const LumoEntryRecord* handle);
    Drawer* findDrawer(const LumoDrawerRecord* handle);
    bool isLive(const LumoNotifierRecord* notifier) const;
    LumoTrackerRecord* findTracker(const LumoTrackerRecord* handle);

    // The run ends once the call that ended it returns.
    void end(int32_t result, bool accepted);
    bool ended() const { return ended_; }
    int32_t result() const { return result_; }
    bool accepted() const { return accepted_; }

    // Changes by the module. A changed check state or selection notifies
    // the item with the program-changed kind; ticking a radio button
    // unticks the others of its group.
    void setChecked(DialogItem& item, bool checked);
    void select(ListEntry& entry, bool selected);

    // Runs the item's notify procedure, or the default notification.
    void notify(DialogItem& item, const char* kind);
    // The default notification: an item that stands for Return or Escape
    // ends the run when the user changed it.
    void defaultNotify(DialogItem& item, const LumoNotifierRecord& notifier);
    // The default tracking: sliders follow the pointer, buttons, check
    // boxes and pictures are clicked by a release over them. Answers
    // whether the item tracks by default.
    bool defaultTrack(DialogItem& item, LumoTrackerRecord& tracker);

    // One user action, followed by a repaint. Throws ActionError when the
    // dialog cannot take it.
    void perform(const UserAction& action);
    // The user closed the dialog's window: a click on Cancel when there is
    // such a button, else the run ends unaccepted as Cancel would end it.
    void dismiss();

    // The front end that shows the dialog on a screen; null when nobody
    // watches (headless).
    DialogView* view = nullptr;

    // The window: the dialog's background and every shown item, drawn by
    // its draw procedure or by default.
    DialogImage& window() { return *window_; }
    void paint();
    void paintItem(DialogItem& item);
    // Paints the item and has it shown at once, for a module that is busy.
    void redrawNow(DialogItem& item);

private:
    // The bitmap a picture item shows, while the dialog's pictures stay
    // within their memory; bytesLeft is what they may still take.
    std::unique_ptr<const DialogImage> picture(const ItemResource& item, int64_t& bytesLeft);
    [[noreturn]] void fail(const UserAction& action, const std::string& message) const;
    DialogItem& actionItem(const UserAction& action, int32_t number);
    // What a click changes: a check box toggles, a radio button is ticked.
    void clickWithoutNotice(DialogItem& item);
    void click(DialogItem& item);
    void track(DialogItem& item, int32_t action, LumoPoint point);
    void applyCheck(DialogItem& item, bool checked, std::vector<DialogItem*>& changed);
    void chooseEntry(const UserAction& action, DialogItem& item);
    void stepSlider(const UserAction& action, DialogItem& item);

    std::vector<std::unique_ptr<DialogItem>> items_;
    std::unique_ptr<DialogImage> window_;
    bool ended_ = false;
    int32_t result_ = -1;
    bool accepted_ = false;
    // The item a press went to, until its release.
    DialogItem* pressed_ = nullptr;
    // An item the default tracking changed, to be notified once the
    // track procedure has returned.
    DialogItem* changedByTracking_ = nullptr;
    std::vector<const LumoNotifierRecord*> liveNotifiers_;
    std::vector<LumoTrackerRecord*> liveTrackers_;
    std::vector<Drawer*> liveDrawers_;
};
