/*
 * Runs one modal dialog: it builds items and a window image from a parsed resource, then carries
 * out user actions on them. An action enters at perform, which checks it, changes the item
 * directly or through track, and tells the module through notify; the window is repainted
 * afterwards unless the dialog has ended. Module procedures get pointers to short-lived records,
 * which the live lists make recognisable while the call lasts. A press is remembered in pressed_
 * until its release, and a change made by tracking waits in changedByTracking_ until the tracker
 * has returned.
 */
#include "ModalDialog.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "StandInDialogs.h"
#include "DialogSnapshot.h"
#include "DialogUnits.h"
#include "ItemPainter.h"

namespace {

// What the pictures of one dialog may take together: many picture items
// may show one large bitmap, and each gets an image of its own.
constexpr int64_t pictureBytesPerDialog = int64_t{64} << 20;

// Makes a record known for as long as a call into the module that gets it lasts.
template <typename Record>
class LiveScope {
public:
    LiveScope(std::vector<Record*>& live, Record* record) : live_(live), record_(record) { live_.push_back(record); }
    // Looks the record up by address instead of dropping the last one, so the list stays right
    // whatever else was added to it meanwhile.
    ~LiveScope() { live_.erase(std::find(live_.begin(), live_.end(), record_)); }
    // A copy would erase the same record a second time, when it is no longer in the list.
    LiveScope(const LiveScope&) = delete;
    LiveScope& operator=(const LiveScope&) = delete;

private:
    std::vector<Record*>& live_;
    Record* record_;
};

// Maps an action to the bit an item's trackMask must contain for its trackProc to be called. The
// default covers plain moves, and with them the pointer's leaving.
int32_t trackMaskOf(int32_t action)
{
    switch (action) {
    case lumoTrackPressed: return lumoTrackMaskPressed;
    case lumoTrackDragged: return lumoTrackMaskDragged;
    case lumoTrackReleased: return lumoTrackMaskReleased;
    default: return lumoTrackMaskMoved;
    }
}

// The point is relative to the item, and the far edges are outside: in an item 20 pixels wide, x =
// 19 is inside and x = 20 is not.
bool inside(const DialogItem& item, LumoPoint point)
{
    return point.x >= 0 && point.y >= 0 && point.x < item.width() && point.y < item.height();
}

// A slider spans its range over its width, one end at each edge; the
// value moves in whole small increments from the minimum.
float sliderValueAt(const DialogItem& item, int32_t x)
{
    double low = item.minimum();
    double high = item.maximum();
    double width = item.width();
    // A drag may run past either edge, so the share is clamped; an item without width yields the
    // minimum instead of a division by zero.
    double share = width > 0 ? std::clamp(x / width, 0.0, 1.0) : 0.0;
    double value = low + (high - low) * share;
    double step = item.smallIncrement;
    // With a range of 0 to 10, an increment of 4 and a width of 100, x = 60 gives 6, rounded to
    // two increments, 8. At x = 100 rounding gives 12, which the cap brings back to 10, so the
    // maximum can be reached even when the increments do not divide the range.
    if (step > 0)
        value = std::min(high, low + std::round((value - low) / step) * step);
    return static_cast<float>(value);
}

// Where a slider shows a value: the inverse of sliderValueAt, rounded to a pixel.
int32_t sliderPositionOf(const DialogItem& item, double value)
{
    double span = static_cast<double>(item.maximum()) - item.minimum();
    // An empty or reversed range puts the thumb at the left edge and avoids dividing by zero.
    double share = span > 0 ? (value - item.minimum()) / span : 0.0;
    return static_cast<int32_t>(std::lround(std::clamp(share, 0.0, 1.0) * item.width()));
}

const char* actionName(UserAction::Kind kind)
{
    switch (kind) {
    case UserAction::Kind::choose: return "choose";
    case UserAction::Kind::type: return "type";
    case UserAction::Kind::click: return "click";
    case UserAction::Kind::check: return "check";
    case UserAction::Kind::uncheck: return "uncheck";
    case UserAction::Kind::press: return "press";
    case UserAction::Kind::drag: return "drag";
    case UserAction::Kind::release: return "release";
    case UserAction::Kind::move: return "move";
    case UserAction::Kind::leave: return "leave";
    case UserAction::Kind::step: return "step";
    case UserAction::Kind::snapshot: return "snapshot";
    case UserAction::Kind::ok: return "ok";
    case UserAction::Kind::cancel: return "cancel";
    }
    return "";
}

}  // namespace

// Centres the window on the screen and makes the items in template order, which is also their
// painting order. A dialog of 200 x 100 units becomes 300 x 162 pixels, at left (1920 - 300) / 2 =
// 810 and top (1080 - 162) / 2 = 459.
ModalDialog::ModalDialog(StandInDialogs& manager, const DialogResource& source, const std::string& name)
    : manager(manager), source(source), name(name), title(name), defaultItem(0), cancelItem(0)
{
    int32_t width = unitsToPixelsAcross(source.width);
    int32_t height = unitsToPixelsDown(source.height);
    int32_t left = (screenWidth - width) / 2;
    int32_t top = (screenHeight - height) / 2;
    bounds = {left, top, left + width, top + height};
    window_ = std::make_unique<DialogImage>(width, height);

    int32_t radioGroup = -1;
    const ItemResource* previous = nullptr;
    int64_t pictureBytesLeft = pictureBytesPerDialog;
    for (const ItemResource& item : source.items) {
        // Both edges are converted, not the size. An item at x = 5 with width 5 runs from pixel 7
        // to 15, so it is 8 wide, and a neighbour starting at unit 10 begins exactly at 15.
        LumoRect itemBounds{unitsToPixelsAcross(item.x), unitsToPixelsDown(item.y),
                            unitsToPixelsAcross(item.x + item.width), unitsToPixelsDown(item.y + item.height)};
        items_.push_back(std::make_unique<DialogItem>(*this, item, itemBounds));
        if (item.kind == ItemKind::picture)
            items_.back()->picture = picture(item, pictureBytesLeft);
        if (item.kind == ItemKind::radioButton) {
            // A group is a run of radio buttons that follow each other in the template with
            // numbers rising by one. Buttons 5, 6, 7 and then 9 make two groups, 0 and 1; another
            // kind of item in between also starts a new one.
            bool continues = previous != nullptr && previous->kind == ItemKind::radioButton &&
                             previous->number + 1 == item.number;
            if (!continues)
                ++radioGroup;
            items_.back()->radioGroup = radioGroup;
        }
        if (item.kind == ItemKind::defaultButton)
            defaultItem = item.number;
        // The number alone is not enough: a text or picture numbered like the cancel button must
        // not end the dialog.
        if (item.number == cancelButtonNumber && items_.back()->isButton())
            cancelItem = cancelButtonNumber;
        previous = &item;
    }
}

ModalDialog::~ModalDialog() = default;

// Takes the picture's bytes out of the dialog's shared budget, which the constructor passes from
// item to item. A bitmap the manager does not supply costs nothing and gives null without an
// error.
std::unique_ptr<const DialogImage> ModalDialog::picture(const ItemResource& item, int64_t& bytesLeft)
{
    // Once the budget is spent no further bitmap is requested, so at most one image is made only
    // to be turned down.
    std::unique_ptr<DialogImage> picture = bytesLeft > 0 ? manager.bitmap(item.bitmap) : nullptr;
    int64_t bytes = picture != nullptr ? int64_t{picture->rowBytes()} * picture->height() : 0;
    if (bytesLeft <= 0 || bytes > bytesLeft) {
        manager.protocolError("dialog " + std::to_string(source.resourceId) + ": its pictures would take more than " +
                              std::to_string(pictureBytesPerDialog >> 20) + " MiB; item " +
                              std::to_string(item.number) + " shows none");
        // Emptying the budget makes every later picture of the dialog fail too, even one small
        // enough to have fitted.
        bytesLeft = 0;
        return nullptr;
    }
    bytesLeft -= bytes;
    return picture;
}

// When two items share a number, the first in template order is found.
DialogItem* ModalDialog::findItem(int32_t number)
{
    for (const auto& item : items_)
        if (item->number == number)
            return item.get();
    return nullptr;
}

DialogItem& ModalDialog::item(int32_t number)
{
    DialogItem* found = findItem(number);
    if (found == nullptr)
        throw std::out_of_range("dialog " + std::to_string(source.resourceId) + " has no item " +
                                std::to_string(number));
    return *found;
}

// The handle comes from the module, so it is only compared with the addresses of this dialog's
// items and not read through. A pointer that matches none gives null.
DialogItem* ModalDialog::findItem(const LumoItemRecord* handle)
{
    for (const auto& item : items_)
        if (item.get() == handle)
            return item.get();
    return nullptr;
}

DialogList* ModalDialog::findList(const LumoListRecord* handle)
{
    for (const auto& item : items_)
        if (item->list() != nullptr && item->list() == handle)
            return item->list();
    return nullptr;
}

// An entry does not lead back to its list here, so every item that has a list is asked for the
// handle's index.
ListEntry* ModalDialog::findEntry(const LumoEntryRecord* handle)
{
    for (const auto& item : items_) {
        DialogList* list = item->list();
        if (list == nullptr)
            continue;
        int32_t index = list->indexOf(handle);
        if (index >= 0)
            return &list->at(index);
    }
    return nullptr;
}

// Finds a drawer only while paintItem is inside the drawing call it was made for; a handle kept
// longer gives null.
Drawer* ModalDialog::findDrawer(const LumoDrawerRecord* handle)
{
    for (Drawer* drawer : liveDrawers_)
        if (drawer == handle)
            return drawer;
    return nullptr;
}

bool ModalDialog::isLive(const LumoNotifierRecord* notifier) const
{
    return std::find(liveNotifiers_.begin(), liveNotifiers_.end(), notifier) != liveNotifiers_.end();
}

LumoTrackerRecord* ModalDialog::findTracker(const LumoTrackerRecord* handle)
{
    for (LumoTrackerRecord* tracker : liveTrackers_)
        if (tracker == handle)
            return tracker;
    return nullptr;
}

// Only records the outcome. The action under way still runs to its end, after which perform skips
// the repaint and refuses further actions. A second call replaces the first result.
void ModalDialog::end(int32_t result, bool accepted)
{
    ended_ = true;
    result_ = result;
    accepted_ = accepted;
}

// Appends each item whose state really changes and leaves the telling to the caller. With 5 ticked
// in the group 5, 6, 7, ticking 7 yields 7 and then 5. Unticking touches no other item, and a
// group below 0 means the item is no radio button.
void ModalDialog::applyCheck(DialogItem& item, bool checked, std::vector<DialogItem*>& changed)
{
    if (item.checked != checked) {
        item.checked = checked;
        changed.push_back(&item);
    }
    if (!checked || item.radioGroup < 0)
        return;
    for (const auto& other : items_) {
        if (other.get() != &item && other->radioGroup == item.radioGroup && other->checked) {
            other->checked = false;
            changed.push_back(other.get());
        }
    }
}

void ModalDialog::setChecked(DialogItem& item, bool checked)
{
    std::vector<DialogItem*> changed;
    applyCheck(item, checked, changed);
    // Notices go out after all ticks are in place, so a procedure that looks at the group finds it
    // settled. Items without a procedure are passed over, which keeps the program's own change out
    // of defaultNotify and its count.
    for (DialogItem* each : changed)
        if (each->notifyProc != nullptr)
            notify(*each, lumoProgramChangedNotifier);
}

void ModalDialog::select(ListEntry& entry, bool selected)
{
    DialogList& list = entry.list;
    ListEntry* before = list.selected();
    // Selecting clears the other entries, so that one remains; deselecting leaves them alone.
    for (int32_t i = 0; i < list.count(); ++i)
        if (selected && &list.at(i) != &entry)
            list.at(i).selected = false;
    entry.selected = selected;
    // Compares the list's selection before and after, so choosing the entry that was already
    // selected sends no notice.
    if (list.selected() != before && list.owner.notifyProc != nullptr)
        notify(list.owner, lumoProgramChangedNotifier);
}

// The notifier lives on this stack frame and is listed only until the procedure returns. An item
// with its own procedure does not get the default handling from here.
void ModalDialog::notify(DialogItem& item, const char* kind)
{
    LumoNotifierRecord notifier{kind};
    LiveScope<const LumoNotifierRecord> live(liveNotifiers_, &notifier);
    if (item.notifyProc != nullptr)
        item.notifyProc(&item, &notifier);
    else
        defaultNotify(item, notifier);
}

void ModalDialog::defaultNotify(DialogItem& item, const LumoNotifierRecord& notifier)
{
    ++item.defaultNotifications;
    // Compared as text, since equal kinds need not share an address.
    bool byUser = std::string(notifier.kind) == lumoUserChangedNotifier;
    // Only a user's change ends the dialog; a change made by the program to the same button does
    // not. The default item counts as accepting, the cancel item as not.
    if (byUser && (item.number == defaultItem || item.number == cancelItem))
        end(item.number, item.number == defaultItem);
}

// Changes the item but sends no notice: it leaves the item in changedByTracking_ for track to
// report. Returns false for kinds that have no default tracking.
bool ModalDialog::defaultTrack(DialogItem& item, LumoTrackerRecord& tracker)
{
    // Set before anything else, so that track does not run the default again when the item's
    // trackProc has already run it for this action.
    tracker.defaultDone = true;
    if (item.kind == ItemKind::slider) {
        if (tracker.action != lumoTrackPressed && tracker.action != lumoTrackDragged &&
            tracker.action != lumoTrackReleased)
            return true;
        float value = sliderValueAt(item, tracker.point.x);
        // The release always tells the program, so that it can act on the
        // end of a drag even when the last move left the value as it was.
        if (value != item.value() || tracker.action == lumoTrackReleased) {
            item.setValue(value);
            changedByTracking_ = &item;
        }
        return true;
    }
    // A picture tells the program of a click anywhere on it, as a button does.
    if (item.isButton() || item.checkable() || item.kind == ItemKind::picture) {
        // A click counts only if the press began on this item and the release is still inside it;
        // dragging off before letting go cancels it.
        if (tracker.action == lumoTrackReleased && pressed_ == &item && inside(item, tracker.point)) {
            clickWithoutNotice(item);
            changedByTracking_ = &item;
        }
        return true;
    }
    return false;
}

void ModalDialog::track(DialogItem& item, int32_t action, LumoPoint point)
{
    LumoTrackerRecord tracker{action, point, false};
    LiveScope<LumoTrackerRecord> live(liveTrackers_, &tracker);
    bool handled = false;
    if (item.trackProc != nullptr && (item.trackMask & trackMaskOf(action)) != 0)
        handled = item.trackProc(&item, &tracker) != 0;
    // The default runs when the module's tracker is absent, not interested in this action, or
    // returned zero without having run the default itself.
    if (!handled && !tracker.defaultDone)
        defaultTrack(item, tracker);
    if (changedByTracking_ == &item) {
        // Cleared before the notice, so that tracking started from within the notify procedure
        // does not report this change again.
        changedByTracking_ = nullptr;
        notify(item, lumoUserChangedNotifier);
    }
}

void ModalDialog::clickWithoutNotice(DialogItem& item)
{
    // The others of a radio group untick quietly: the user clicked one item.
    std::vector<DialogItem*> changed;
    // A radio button is set, never toggled, so clicking a ticked one leaves it ticked; a check box
    // flips. Plain buttons and pictures have no state to change.
    if (item.kind == ItemKind::radioButton)
        applyCheck(item, true, changed);
    else if (item.checkable())
        item.checked = !item.checked;
}

void ModalDialog::click(DialogItem& item)
{
    clickWithoutNotice(item);
    notify(item, lumoUserChangedNotifier);
}

// Does not return: callers rely on the throw and go on to use what they have just checked. The
// message starts with the action's origin, or with its name when it has none.
void ModalDialog::fail(const UserAction& action, const std::string& message) const
{
    std::string where = action.origin.empty() ? std::string(actionName(action.kind)) : action.origin;
    throw ActionError(where + ": " + message);
}

// Looks the item up and holds it to what a person could do: an item that is hidden or disabled
// takes no action.
DialogItem& ModalDialog::actionItem(const UserAction& action, int32_t number)
{
    DialogItem* item = findItem(number);
    if (item == nullptr)
        fail(action, "dialog " + std::to_string(source.resourceId) + " has no item " + std::to_string(number));
    if (!item->shown)
        fail(action, "item " + std::to_string(number) + " is hidden");
    if (!item->enabled)
        fail(action, "item " + std::to_string(number) + " is disabled");
    return *item;
}

void ModalDialog::chooseEntry(const UserAction& action, DialogItem& item)
{
    DialogList* list = item.list();
    if (list == nullptr)
        fail(action, "item " + std::to_string(item.number) + " is not a list");
    ListEntry* chosen = nullptr;
    // An index of 0 or more picks by position and ignores the text; a negative one picks the first
    // entry whose text is exactly equal.
    if (action.entryIndex >= 0) {
        if (action.entryIndex >= list->count())
            fail(action, "list " + std::to_string(item.number) + " has " + std::to_string(list->count()) +
                             " entries, none at " + std::to_string(action.entryIndex));
        chosen = &list->at(action.entryIndex);
    } else {
        for (int32_t i = 0; i < list->count() && chosen == nullptr; ++i)
            if (list->at(i).text == action.text)
                chosen = &list->at(i);
        if (chosen == nullptr)
            fail(action, "list " + std::to_string(item.number) + " has no entry \"" + action.text + "\"");
    }
    for (int32_t i = 0; i < list->count(); ++i)
        list->at(i).selected = &list->at(i) == chosen;
    // Sent even when the chosen entry was already selected, unlike the program's own select.
    notify(item, lumoUserChangedNotifier);
}

// A slider's keys move it by whole small increments, or by a pixel's worth
// without one. The thumb goes where a click would put it, pressed and
// released there, so the program follows the keys as it follows the mouse.
// Each step starts where the one before left the thumb, so that N steps
// end where N presses of the key end, one at a time.
void ModalDialog::stepSlider(const UserAction& action, DialogItem& item)
{
    if (item.kind != ItemKind::slider)
        fail(action, "item " + std::to_string(item.number) + " is not a slider");
    double step = item.smallIncrement;
    if (step <= 0)
        step = item.width() > 0 ? (static_cast<double>(item.maximum()) - item.minimum()) / item.width() : 0.0;
    const int32_t direction = action.steps < 0 ? -1 : 1;
    float value = item.value();
    LumoPoint point{sliderPositionOf(item, value), item.height() / 2};
    for (int32_t done = 0; done != action.steps; done += direction) {
        // Each step goes through pixels and back, as a mouse would. From 50 in a range of 0 to 100
        // over 200 pixels, an increment of 5 moves the thumb from pixel 100 to 110, which reads
        // back as 55.
        point.x = sliderPositionOf(item, value + step * direction);
        const float next = sliderValueAt(item, point.x);
        // At an end: the steps left change nothing.
        if (next == value)
            break;
        value = next;
    }
    // Set by hand because track is called directly here, without the press action that otherwise
    // records it.
    pressed_ = &item;
    track(item, lumoTrackPressed, point);
    track(item, lumoTrackReleased, point);
    pressed_ = nullptr;
}

// Closes the dialog the way its cancel button would. Without such a button it ends at once as not
// accepted; with one that is hidden or disabled nothing happens.
void ModalDialog::dismiss()
{
    DialogItem* cancel = findItem(cancelButtonNumber);
    if (cancel == nullptr || !cancel->isButton())
        end(cancelButtonNumber, false);
    else if (cancel->shown && cancel->enabled)
        perform(UserAction(UserAction::Kind::cancel));
}

void ModalDialog::perform(const UserAction& action)
{
    using Kind = UserAction::Kind;
    if (ended_)
        fail(action, "the dialog has ended");
    // Between press and release only a drag, the release or a snapshot is possible, since the
    // pointer is held on one item.
    if (pressed_ != nullptr && action.kind != Kind::drag && action.kind != Kind::release &&
        action.kind != Kind::snapshot)
        fail(action, "the button is still down on item " + std::to_string(pressed_->number));

    switch (action.kind) {
    case Kind::choose: chooseEntry(action, actionItem(action, action.item)); break;
    case Kind::type: {
        DialogItem& item = actionItem(action, action.item);
        if (item.kind != ItemKind::edit)
            fail(action, "item " + std::to_string(item.number) + " is not an edit");
        if (item.commitText(action.text))
            notify(item, lumoUserChangedNotifier);
        break;
    }
    case Kind::click:
    case Kind::ok:
    case Kind::cancel: {
        int32_t number = action.kind == Kind::ok       ? okButtonNumber
                         : action.kind == Kind::cancel ? cancelButtonNumber
                                                       : action.item;
        DialogItem& item = actionItem(action, number);
        if (item.kind == ItemKind::edit || item.kind == ItemKind::dropDownList || item.kind == ItemKind::slider)
            fail(action, "item " + std::to_string(number) + " is not clicked but typed into, chosen from or dragged");
        click(item);
        break;
    }
    case Kind::check:
    case Kind::uncheck: {
        DialogItem& item = actionItem(action, action.item);
        bool wanted = action.kind == Kind::check;
        if (!item.checkable())
            fail(action, "item " + std::to_string(item.number) + " is neither a check box nor a radio button");
        if (!wanted && item.kind == ItemKind::radioButton)
            fail(action, "radio button " + std::to_string(item.number) + " is unticked by choosing another one");
        // An item already in the wanted state is left alone and the module hears nothing, so
        // repeating a check is harmless.
        if (item.checked != wanted)
            click(item);
        break;
    }
    case Kind::press:
    case Kind::move: {
        DialogItem& item = actionItem(action, action.item);
        if (!inside(item, action.point))
            fail(action, "the point lies outside item " + std::to_string(item.number) + " (" +
                             std::to_string(item.width()) + " x " + std::to_string(item.height()) + ")");
        // Recorded before tracking, so the item already counts as pressed while its trackProc
        // runs.
        if (action.kind == Kind::press)
            pressed_ = &item;
        track(item, action.kind == Kind::press ? lumoTrackPressed : lumoTrackMoved, action.point);
        break;
    }
    case Kind::leave:
        // The pointer's leaving is told to the item's tracker as a move
        // outside the item, as the item's events are all tracked.
        track(actionItem(action, action.item), lumoTrackMoved, LumoPoint{-1, -1});
        break;
    case Kind::drag:
    case Kind::release: {
        // Checked against the pressed item instead of through actionItem, so an item that its own
        // press hid or disabled can still be released.
        if (pressed_ == nullptr || pressed_->number != action.item)
            fail(action, "item " + std::to_string(action.item) + " was not pressed");
        DialogItem& item = *pressed_;
        if (action.kind == Kind::drag) {
            track(item, lumoTrackDragged, action.point);
        } else {
            track(item, lumoTrackReleased, action.point);
            // Cleared only after tracking, because defaultTrack needs pressed_ to recognise the
            // release as a click.
            pressed_ = nullptr;
        }
        break;
    }
    case Kind::step: stepSlider(action, actionItem(action, action.item)); break;
    case Kind::snapshot:
        try {
            writeDialogSnapshot(*this, action.text);
        } catch (const ActionError& error) {
            // Thrown again through fail, so that the message says which action the snapshot
            // belonged to.
            fail(action, error.what());
        }
        break;
    }
    if (!ended_)
        paint();
}

void ModalDialog::paint()
{
    int32_t width = std::max(0, bounds.right - bounds.left);
    int32_t height = std::max(0, bounds.bottom - bounds.top);
    // The image follows bounds, so a window whose size has changed gets a new one; bounds turned
    // inside out count as empty.
    if (window_->width() != width || window_->height() != height)
        window_ = std::make_unique<DialogImage>(width, height);
    Drawer whole(*window_, window_->bounds(), ItemPainter::dialogBackground);
    whole.clearRect(whole.bounds());
    // Later items are painted over earlier ones.
    for (const auto& item : items_)
        paintItem(*item);
}

void ModalDialog::paintItem(DialogItem& item)
{
    if (!item.shown)
        return;
    // A program's drawing stays inside its item; the default one may show a text whole.
    const LumoRect reach = item.drawProc != nullptr ? item.bounds : ItemPainter::reach(item);
    // Coordinates start at the item's corner in either case; reach only widens where pixels may
    // land.
    Drawer drawer(*window_, item.bounds, reach, ItemPainter::background(item));
    {
        LiveScope<Drawer> live(liveDrawers_, &drawer);
        if (item.drawProc != nullptr)
            item.drawProc(&item, &drawer);
        else
            ItemPainter::drawDefault(item, drawer);
    }
    // Drawn last, and after the drawer has left the live list, so the frame lies over whatever the
    // module painted.
    ItemPainter::drawFrame(item, *window_);
}

// Paints just this item onto the window as it stands, without clearing the rest, and then tells
// the view, if there is one, that the pixels are ready.
void ModalDialog::redrawNow(DialogItem& item)
{
    paintItem(item);
    if (view != nullptr)
        view->itemRedrawnNow(item);
}
