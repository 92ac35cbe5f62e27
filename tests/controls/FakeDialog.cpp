/*
 * Plays the host's dialog manager from plain records in memory, so that dialog code can be driven
 * without a window. The constructor makes the item records from the import template, fills the
 * suite tables with the static functions below and puts its own broker in front of the current
 * one, which still answers for suites not found here. Suite functions get no fake as an argument
 * and reach it through active_, so one fake can be live at a time. Calls from the module change
 * the records; choose, type, click and the pointer methods change them as a user would and then
 * notify the item. The destructor puts the earlier broker back.
 */
#include "FakeDialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "DialogTemplates.h"
#include "ModuleState.h"

// Null unless a fake is live. active() dereferences it unchecked, so suite functions that go
// through it may run only during a fake's life.
FakeDialog* FakeDialog::active_ = nullptr;

namespace {

// The import dialog's items as its template has them: their numbers and
// kinds, and so its lists, sliders and radio groups.
const DialogTemplate& importTemplate()
{
    for (const DialogTemplate& dialog : dialogTemplates())
        if (dialog.resourceId == importDialogId)
            return dialog;
    throw std::logic_error("no import dialog template");
}

// Pixel bounds in the dialog's client area, round sizes of the fake's own
// rather than the template's: a 400 x 300 preview pane, a 263 x 98
// histogram pane and 400-pixel sliders.
const struct {
    int32_t number;
    // In the order left, top, right, bottom: {6, 380, 269, 478} is 263 wide and 98 high.
    LumoRect bounds;
} itemBounds[] = {
    {importItem::previewPane, {6, 6, 406, 306}},
    {importItem::progressStrip, {6, 318, 406, 324}},
    {importItem::histogramPane, {6, 380, 269, 478}},
    {importItem::blackSlider, {6, 540, 406, 558}},
    {importItem::whiteSlider, {6, 564, 406, 582}},
};

// The module may keep a table across tests, so the tables live as long as the program.
LumoDialogSuite8 dialogTable;
LumoItemSuite8 itemTable;
LumoNotifierSuite1 notifierTable;
LumoListSuite1 listTable;
LumoEntrySuite2 entryTable;
LumoTrackerSuite1 trackerTable;
LumoDrawerSuite5 drawerTable;
LumoImageSuite1 imageTable;
LumoBasicSuite8 basicTable;

// The minimum is tested last and so wins when the range is upside down, as it can be between a
// call that sets one end and the call that sets the other. With minimum 10 and maximum 0, a value
// of 5 first becomes 0 and then 10.
float clamped(const LumoItemRecord& item, float value)
{
    if (value > item.maximum)
        value = item.maximum;
    if (value < item.minimum)
        value = item.minimum;
    return value;
}

// Goes back to the template for the item's kind; a number the template does not have answers
// false.
bool isSlider(int32_t number)
{
    const DialogTemplate& dialog = importTemplate();
    return std::any_of(dialog.items, dialog.items + dialog.itemCount,
                       [&](const ItemTemplate& item) { return item.number == number && item.kind == ItemKind::slider; });
}

}  // namespace

// next_ has to take the broker in force now, before the end of this constructor replaces it.
FakeDialog::FakeDialog() : next_(moduleState::suiteBroker)
{
    active_ = this;
    // Radio buttons with consecutive numbers, adjacent in the table, form one group.
    const DialogTemplate& dialog = importTemplate();
    int32_t radioGroups = 0;
    const ItemTemplate* previous = nullptr;
    for (const ItemTemplate* source = dialog.items; source != dialog.items + dialog.itemCount; ++source) {
        auto item = std::make_unique<LumoItemRecord>();
        item->number = source->number;
        // Items of other kinds keep a null list, which getIndex and select rely on to pass over
        // them.
        if (source->kind == ItemKind::dropDownList) {
            item->list = std::make_unique<LumoListRecord>();
            // The record is on the heap, so this address stays good when the pointer to it moves
            // into items_.
            item->list->owner = item.get();
        }
        if (source->kind == ItemKind::radioButton) {
            // Buttons 10, 11, 12 followed by 20, 21 get the groups 0, 0, 0 and 1, 1. A button that
            // continues the run takes the group made last, radioGroups - 1; one that starts a run
            // takes the current count as its group and raises the count.
            const bool continues = previous != nullptr && previous->kind == ItemKind::radioButton &&
                                   previous->number + 1 == source->number;
            item->radioGroup = continues ? radioGroups - 1 : radioGroups++;
        }
        items_[source->number] = std::move(item);
        previous = source;
    }
    // Each number in itemBounds must be in the template: operator[] would otherwise add an empty
    // pointer, and the assignment would go through it.
    for (const auto& placed : itemBounds)
        items_[placed.number]->bounds = placed.bounds;

    // Each fake writes the same function addresses into the shared tables, so a table the module
    // kept from an earlier test goes on working with the next fake.
    dialogTable.getItem = &getItem;
    dialogTable.setTitle = &setTitle;
    dialogTable.setDefaultItem = &setDefaultItem;
    dialogTable.setCancelItem = &setDefaultItem;
    dialogTable.endModal = &endModal;

    itemTable.setDrawProc = &setDrawProc;
    itemTable.setTrackProc = &setTrackProc;
    itemTable.defaultTrack = &defaultTrack;
    itemTable.setTrackMask = &setTrackMask;
    itemTable.setNotifyProc = &setNotifyProc;
    itemTable.defaultNotify = &defaultNotify;
    itemTable.getItemNumber = &getItemNumber;
    itemTable.getDialog = &getDialog;
    itemTable.getNativeWindow = &getNativeWindow;
    itemTable.getList = &getList;
    itemTable.setNumberStyle = &setNumberStyle;
    itemTable.show = &show;
    itemTable.enable = &enable;
    itemTable.setActive = &setActive;
    itemTable.getBounds = &getBounds;
    itemTable.invalidate = &invalidate;
    itemTable.update = &update;
    itemTable.setText = &setText;
    itemTable.setJustify = &setJustify;
    itemTable.setNumberUnits = &setNumberUnits;
    itemTable.setNumberPrecision = &setNumberPrecision;
    itemTable.setChecked = &setCheckedByProgram;
    itemTable.isChecked = &isChecked;
    itemTable.setIntValue = &setIntValue;
    itemTable.setFloatValue = &setFloatValue;
    itemTable.getFloatValue = &getFloatValue;
    itemTable.setMinFloatValue = &setMinFloatValue;
    itemTable.setMaxFloatValue = &setMaxFloatValue;
    itemTable.setSmallIncrement = &setSmallIncrement;
    itemTable.setLargeIncrement = &setLargeIncrement;
    itemTable.setFloatToTextProc = &setFloatToTextProc;
    itemTable.setTextToFloatProc = &setTextToFloatProc;

    notifierTable.isNotifierType = &isNotifierType;
    trackerTable.getPoint = &getPoint;
    trackerTable.getAction = &getAction;

    drawerTable.getBounds = &getDrawerBounds;
    drawerTable.setRgbColor = &setRgbColor;
    drawerTable.setColor = &setColor;
    drawerTable.setDrawMode = &setDrawMode;
    drawerTable.drawLine = &drawLine;
    drawerTable.fillRect = &fillRect;
    drawerTable.clearRect = &clearRect;
    drawerTable.drawImage = &drawImage;

    imageTable.create = &createImage;
    // Both ways of making an image lead to the same function, so a canvas is counted and destroyed
    // like any other image.
    imageTable.createCanvas = &createImage;
    imageTable.destroy = &destroyImage;
    imageTable.getWidth = &imageWidth;
    imageTable.getHeight = &imageHeight;
    imageTable.getRowBytes = &imageRowBytes;
    imageTable.beginPixelAccess = &beginPixelAccess;
    imageTable.endPixelAccess = &endPixelAccess;
    imageTable.beginDrawing = &beginDrawing;
    imageTable.endDrawing = &endDrawing;

    listTable.insertEntry = &insertEntry;
    listTable.removeEntry = &removeEntry;
    listTable.getActiveEntry = &getActiveEntry;
    listTable.countEntries = &countEntries;
    entryTable.getIndex = &getIndex;
    entryTable.setUserData = &setUserData;
    entryTable.getUserData = &getUserData;
    entryTable.select = &select;
    entryTable.setText = &setEntryText;

    basicTable.errorAlert = &errorAlert;
    basicTable.numberToText = &numberToText;
    basicTable.yieldToHost = &yieldToHost;

    broker_.acquireSuite = &acquireSuite;
    broker_.releaseSuite = &releaseSuite;
    // Done last, once the tables and the broker's own entries can answer.
    moduleState::suiteBroker = &broker_;
}

// The tables outlive the fake, but those of their functions that need active() must not be called
// until another fake is made.
FakeDialog::~FakeDialog()
{
    moduleState::suiteBroker = next_;
    active_ = nullptr;
}

FakeDialog& FakeDialog::active()
{
    return *active_;
}

// Follows what was set last: text from setText wins until a number is set or typed, which clears
// textShown. A number goes through the module's converter when there is one, before the plain
// integer form is considered.
std::string FakeDialog::shownText(int32_t number)
{
    LumoItemRecord& shown = item(number);
    if (shown.textShown)
        return shown.text;
    if (shown.floatToText != nullptr) {
        // Zeroed, so a converter that writes nothing yields an empty string.
        char text[lumoNumberTextCapacity] = {};
        shown.floatToText(&shown, shown.value, text);
        return text;
    }
    if (shown.integerShown)
        return std::to_string(static_cast<int64_t>(shown.value));
    return shown.text;
}

// Only for items with a list; the list pointer is not checked.
std::vector<std::string> FakeDialog::entryTexts(int32_t number)
{
    std::vector<std::string> texts;
    for (const auto& entry : item(number).list->entries)
        texts.push_back(entry->text);
    return texts;
}

// Answers -1 when no entry is selected, for instance after choose with an index outside the list.
int32_t FakeDialog::selectedIndex(int32_t number)
{
    const auto& entries = item(number).list->entries;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i]->selected)
            return static_cast<int32_t>(i);
    return -1;
}

// A notify procedure replaces the default handling. defaultNotifications therefore rises only for
// an item without a procedure, or when the procedure itself calls defaultNotify through the suite.
void FakeDialog::notify(int32_t number, const char* kind)
{
    LumoItemRecord& notified = item(number);
    LumoNotifierRecord notifier{kind};
    if (notified.notifyProc != nullptr)
        notified.notifyProc(&notified, &notifier);
    else
        defaultNotify(&notified, &notifier);
}

// Exactly the entry at index ends up selected; an index such as -1 matches none and clears the
// selection. The notification goes out even when the same entry is chosen again.
void FakeDialog::choose(int32_t number, int32_t index)
{
    auto& entries = item(number).list->entries;
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i]->selected = static_cast<int32_t>(i) == index;
    notify(number, lumoUserChangedNotifier);
}

// The item's own converter, set through setTextToFloatProc, decides whether the text is a number.
// When it refuses, the answer is false, the value stays and no notification is sent. An item
// without a converter is a mistake in the test and throws.
bool FakeDialog::type(int32_t number, const std::string& text)
{
    LumoItemRecord& edit = item(number);
    if (edit.textToFloat == nullptr)
        throw std::logic_error("item " + std::to_string(number) + " takes no typed number");
    float typed = 0.0f;
    if (edit.textToFloat(&edit, text.c_str(), &typed) == 0)
        return false;
    edit.integerShown = false;
    edit.textShown = false;
    // A number outside the range is moved to its nearer end, not refused: 300 typed into a range
    // of 0 to 255 is held as 255.
    edit.value = clamped(edit, typed);
    notify(number, lumoUserChangedNotifier);
    return true;
}

// Checks a radio button and unchecks the rest of its group. For other items the checked state is
// left alone and only the notification is sent. The clicked item alone is notified, as changed by
// the user, even if it was checked already.
void FakeDialog::click(int32_t number)
{
    LumoItemRecord& clicked = item(number);
    if (clicked.radioGroup >= 0)
        setChecked(clicked, true, false);
    notify(number, lumoUserChangedNotifier);
}

// Makes the change and, for a checked radio button, unchecks the others in its group. Unchecking a
// button checks no other in its place. With byProgram, each item whose state really changed is
// notified if it has a procedure; click passes false and sends its own notification.
void FakeDialog::setChecked(LumoItemRecord& changed, bool checked, bool byProgram)
{
    std::vector<LumoItemRecord*> notified;
    if (changed.checked != checked)
        notified.push_back(&changed);
    changed.checked = checked;
    if (checked && changed.radioGroup >= 0) {
        for (auto& [number, other] : items_) {
            if (other.get() != &changed && other->radioGroup == changed.radioGroup && other->checked) {
                other->checked = false;
                notified.push_back(other.get());
            }
        }
    }
    // Notified only after every mark is set, so a procedure that asks isChecked about its group
    // sees the final state. Moving the check from one button to another notifies the newly checked
    // one first, then the one that lost it.
    if (byProgram)
        for (LumoItemRecord* each : notified)
            if (each->notifyProc != nullptr)
                notify(each->number, lumoProgramChangedNotifier);
}

// The module's track procedure goes first; defaultTrack follows when there is none or it answers
// 0. The procedure may also call defaultTrack itself. Either way changedByTracking_ tells whether
// the slider was changed, and the user notification is sent once, after tracking. The mask from
// setTrackMask is not consulted, so every action reaches the procedure.
void FakeDialog::track(int32_t number, int32_t action, int32_t x)
{
    LumoItemRecord& tracked = item(number);
    LumoTrackerRecord tracker{action, {x, 0}};
    if (tracked.trackProc == nullptr || tracked.trackProc(&tracked, &tracker) == 0)
        defaultTrack(&tracked, &tracker);
    if (changedByTracking_ == &tracked) {
        // Cleared before notifying, so that a procedure that starts further tracking does not find
        // this change still pending.
        changedByTracking_ = nullptr;
        notify(number, lumoUserChangedNotifier);
    }
}

void FakeDialog::press(int32_t number, int32_t x)
{
    track(number, lumoTrackPressed, x);
}

void FakeDialog::drag(int32_t number, int32_t x)
{
    track(number, lumoTrackDragged, x);
}

void FakeDialog::release(int32_t number, int32_t x)
{
    track(number, lumoTrackReleased, x);
}

// The item must have a draw procedure. It draws in coordinates of its own, from 0, 0: the preview
// pane's {6, 6, 406, 306} becomes {0, 0, 400, 300}. The drawer record is returned with the lines
// and clears gathered.
LumoDrawerRecord FakeDialog::draw(int32_t number)
{
    LumoItemRecord& drawn = item(number);
    LumoDrawerRecord drawer{{0, 0, drawn.bounds.right - drawn.bounds.left, drawn.bounds.bottom - drawn.bounds.top},
                            {},
                            0};
    drawn.drawProc(&drawn, &drawer);
    return drawer;
}

// The fake's own suites are matched by name alone, whatever the version asked for. Other names go
// to the broker that was in force before the fake, so one must have been set.
BrokerError FakeDialog::acquireSuite(const char* name, int32_t version, const void** table)
{
    const struct {
        const char* name;
        const void* table;
    } suites[] = {
        {lumoDialogSuiteName, &dialogTable},     {lumoItemSuiteName, &itemTable},
        {lumoNotifierSuiteName, &notifierTable}, {lumoListSuiteName, &listTable},
        {lumoEntrySuiteName, &entryTable},       {lumoTrackerSuiteName, &trackerTable},
        {lumoDrawerSuiteName, &drawerTable},     {lumoImageSuiteName, &imageTable},
        {lumoBasicSuiteName, &basicTable},
    };
    for (const auto& suite : suites) {
        if (std::strcmp(name, suite.name) == 0) {
            *table = suite.table;
            return 0;
        }
    }
    SuiteBroker* next = active().next_;
    return next->acquireSuite(name, version, table);
}

BrokerError FakeDialog::releaseSuite(const char* name, int32_t version)
{
    SuiteBroker* next = active().next_;
    return next->releaseSuite(name, version);
}

// An item number the template does not have answers null, while a dialog other than the fake's own
// throws, so that a stray reference fails at the call.
LumoItem FakeDialog::getItem(LumoDialog dialog, int32_t number)
{
    FakeDialog& fake = active();
    if (dialog != &fake.dialog_)
        throw std::logic_error("not the fake's dialog");
    auto found = fake.items_.find(number);
    return found == fake.items_.end() ? nullptr : found->second.get();
}

void FakeDialog::setTitle(LumoDialog, const char*) {}

void FakeDialog::setDefaultItem(LumoDialog, int32_t) {}

// Only recorded for the test to read. There is no modal loop to leave, so the records stay usable
// afterwards.
void FakeDialog::endModal(LumoDialog, int32_t result, LumoBoolean)
{
    active().ended = true;
    active().endResult = result;
}

void FakeDialog::setDrawProc(LumoItem item, LumoDrawProc proc)
{
    item->drawProc = proc;
}

void FakeDialog::setTrackProc(LumoItem item, LumoTrackProc proc)
{
    item->trackProc = proc;
}

// Moves a slider to the pointer; other items and plain pointer moves change nothing. The point
// counts from the item's left edge. On a slider 400 wide with a range of 0 to 200, x = 100 is a
// share of 0.25 and gives 50, and x = 500 is held at the share 1 and gives 200.
LumoBoolean FakeDialog::defaultTrack(LumoItem item, LumoTracker tracker)
{
    if (!isSlider(item->number) || tracker->action == lumoTrackMoved)
        return 1;
    // A double, so that the division below keeps its fraction; 100 / 400 in integers would be 0.
    const double width = item->bounds.right - item->bounds.left;
    const double share = std::clamp(tracker->point.x / width, 0.0, 1.0);
    const auto value = static_cast<float>(item->minimum + (item->maximum - item->minimum) * share);
    // A release counts as a change even when the value is the same, so letting go always leads to
    // a notification. A press or drag that leaves the value as it was does not.
    if (value != item->value || tracker->action == lumoTrackReleased) {
        item->value = clamped(*item, value);
        active().changedByTracking_ = item;
    }
    return 1;
}

void FakeDialog::setTrackMask(LumoItem item, int32_t mask)
{
    item->trackMask = mask;
}

void FakeDialog::setNotifyProc(LumoItem item, LumoNotifyProc proc)
{
    item->notifyProc = proc;
}

// Only counted, which lets a test see whether a procedure passed a notification on.
void FakeDialog::defaultNotify(LumoItem item, LumoNotifier)
{
    ++item->defaultNotifications;
}

int32_t FakeDialog::getItemNumber(LumoItem item)
{
    return item->number;
}

LumoDialog FakeDialog::getDialog(LumoItem)
{
    return &active().dialog_;
}

HWND FakeDialog::getNativeWindow(LumoItem)
{
    return nullptr;
}

// Null for an item that is not a drop-down list. The item keeps ownership.
LumoList FakeDialog::getList(LumoItem item)
{
    return item->list.get();
}

void FakeDialog::setNumberStyle(LumoItem item, int32_t style)
{
    item->numberStyle = style;
}

void FakeDialog::show(LumoItem item, LumoBoolean shown)
{
    item->shown = shown != 0;
}

void FakeDialog::enable(LumoItem item, LumoBoolean enabled)
{
    item->enabled = enabled != 0;
}

void FakeDialog::setActive(LumoItem item, LumoBoolean active)
{
    item->active = active != 0;
}

void FakeDialog::getBounds(LumoItem item, LumoRect* bounds)
{
    *bounds = item->bounds;
}

// Nothing is painted in answer; a test counts the requests and calls draw when it wants the
// painting.
void FakeDialog::invalidate(LumoItem item)
{
    ++item->redrawRequests;
}

void FakeDialog::update(LumoItem) {}

// The text hides the item's number in shownText until a number is set or typed; the value itself
// is kept.
void FakeDialog::setText(LumoItem item, const char* text)
{
    item->text = text;
    item->textShown = true;
}

void FakeDialog::setJustify(LumoItem item, int32_t justify)
{
    item->justify = justify;
}

void FakeDialog::setNumberUnits(LumoItem item, int32_t units)
{
    item->numberUnits = units;
}

void FakeDialog::setNumberPrecision(LumoItem item, int32_t precision)
{
    item->numberPrecision = precision;
}

// Unlike a click, this sends the program-changed notification, and only to items whose state
// changed.
void FakeDialog::setCheckedByProgram(LumoItem item, LumoBoolean checked)
{
    active().setChecked(*item, checked != 0, true);
}

LumoBoolean FakeDialog::isChecked(LumoItem item)
{
    return item->checked ? 1 : 0;
}

// The number is held as a float, so whole numbers are exact up to 16777216; 16777217 is kept as
// 16777216.
void FakeDialog::setIntValue(LumoItem item, int32_t value)
{
    item->integerShown = true;
    item->textShown = false;
    item->value = clamped(*item, static_cast<float>(value));
}

// Sends no notification, unlike setCheckedByProgram and select.
void FakeDialog::setFloatValue(LumoItem item, float value)
{
    item->integerShown = false;
    item->textShown = false;
    item->value = clamped(*item, value);
}

float FakeDialog::getFloatValue(LumoItem item)
{
    return item->value;
}

// A held value below the new minimum moves up to it at once: 50 becomes 60 when the minimum is set
// to 60, and lowering the minimum again does not bring 50 back.
void FakeDialog::setMinFloatValue(LumoItem item, float minimum)
{
    item->minimum = minimum;
    item->value = clamped(*item, item->value);
}

// The range has to be set before the value. A value of 200 set while the maximum is 100 is held as
// 100 and stays so when the maximum is later raised to 255.
void FakeDialog::setMaxFloatValue(LumoItem item, float maximum)
{
    item->maximum = maximum;
    item->value = clamped(*item, item->value);
}

void FakeDialog::setSmallIncrement(LumoItem item, float step)
{
    item->smallIncrement = step;
}

void FakeDialog::setLargeIncrement(LumoItem item, float step)
{
    item->largeIncrement = step;
}

void FakeDialog::setFloatToTextProc(LumoItem item, LumoFloatToTextProc proc)
{
    item->floatToText = proc;
}

void FakeDialog::setTextToFloatProc(LumoItem item, LumoTextToFloatProc proc)
{
    item->textToFloat = proc;
}

// Compares the text of the kinds, so equal names match wherever their strings are stored.
LumoBoolean FakeDialog::isNotifierType(LumoNotifier notifier, const char* kind)
{
    return std::strcmp(notifier->kind, kind) == 0 ? 1 : 0;
}

void FakeDialog::getPoint(LumoTracker tracker, LumoPoint* point)
{
    *point = tracker->point;
}

int32_t FakeDialog::getAction(LumoTracker tracker)
{
    return tracker->action;
}

void FakeDialog::getDrawerBounds(LumoDrawer drawer, LumoRect* bounds)
{
    *bounds = drawer->bounds;
}

void FakeDialog::setRgbColor(LumoDrawer, const LumoRgbColor*) {}

void FakeDialog::setColor(LumoDrawer, int32_t) {}

void FakeDialog::setDrawMode(LumoDrawer, int32_t) {}

// The end points are copied, so a test can look at them after the caller's points are gone.
void FakeDialog::drawLine(LumoDrawer drawer, const LumoPoint* from, const LumoPoint* to)
{
    drawer->lines.emplace_back(*from, *to);
}

void FakeDialog::fillRect(LumoDrawer, const LumoRect*) {}

// Only counted: lines recorded before the clear stay in the record.
void FakeDialog::clearRect(LumoDrawer drawer, const LumoRect*)
{
    ++drawer->clears;
}

void FakeDialog::drawImage(LumoDrawer, LumoImage, const LumoPoint*) {}

// Four bytes for each pixel, all zero at first: 10 x 5 pixels take 200 bytes. The caller owns the
// image until destroyImage, and liveImages_ counts those not yet given back.
LumoImage FakeDialog::createImage(int32_t width, int32_t height)
{
    ++active().liveImages_;
    return new LumoImageRecord{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4)};
}

void FakeDialog::destroyImage(LumoImage image)
{
    --active().liveImages_;
    delete image;
}

int32_t FakeDialog::imageWidth(LumoImage image)
{
    return image->width;
}

int32_t FakeDialog::imageHeight(LumoImage image)
{
    return image->height;
}

// Rows follow one another without padding, matching the size createImage allots: a width of 400
// gives 1600 bytes.
int32_t FakeDialog::imageRowBytes(LumoImage image)
{
    return image->width * 4;
}

// The pointer stays good until the image is destroyed, as nothing here resizes the pixels.
uint8_t* FakeDialog::beginPixelAccess(LumoImage image)
{
    return image->pixels.data();
}

void FakeDialog::endPixelAccess(LumoImage) {}

// One drawer serves all images and starts empty at each call, so drawing on one image has to end
// before drawing on another begins.
LumoDrawer FakeDialog::beginDrawing(LumoImage image)
{
    FakeDialog& fake = active();
    fake.imageDrawer_ = {{0, 0, image->width, image->height}, {}, 0};
    return &fake.imageDrawer_;
}

void FakeDialog::endDrawing(LumoImage) {}

// A negative index appends; otherwise index may run from 0 to the number of entries. The list owns
// the entry through a pointer, so the answer stays good while other entries are inserted or
// removed.
LumoEntry FakeDialog::insertEntry(LumoList list, int32_t index)
{
    auto& entries = list->entries;
    const auto at = index < 0 ? entries.end() : entries.begin() + index;
    return entries.insert(at, std::make_unique<LumoEntryRecord>())->get();
}

// The index must be that of an existing entry. The entry is destroyed with its user data, and no
// notification is sent, even if it was the selected one.
void FakeDialog::removeEntry(LumoList list, int32_t index)
{
    list->entries.erase(list->entries.begin() + index);
}

LumoEntry FakeDialog::getActiveEntry(LumoList list)
{
    for (const auto& entry : list->entries)
        if (entry->selected)
            return entry.get();
    return nullptr;
}

int32_t FakeDialog::countEntries(LumoList list)
{
    return static_cast<int32_t>(list->entries.size());
}

// An entry is given without its list, so the lists of all items are searched for that very object.
// One found in none of them answers -1.
int32_t FakeDialog::getIndex(LumoEntry entry)
{
    for (const auto& [number, item] : active().items_) {
        if (item->list == nullptr)
            continue;
        const auto& entries = item->list->entries;
        for (size_t i = 0; i < entries.size(); ++i)
            if (entries[i].get() == entry)
                return static_cast<int32_t>(i);
    }
    return -1;
}

void FakeDialog::setUserData(LumoEntry entry, uint32_t value)
{
    entry->userData = value;
}

uint32_t FakeDialog::getUserData(LumoEntry entry)
{
    return entry->userData;
}

// Selecting an entry deselects the others in its list; deselecting leaves them alone. An entry
// that no list holds is ignored.
void FakeDialog::select(LumoEntry entry, LumoBoolean selected)
{
    for (const auto& [number, item] : active().items_) {
        if (item->list == nullptr)
            continue;
        auto& entries = item->list->entries;
        const auto owned = std::find_if(entries.begin(), entries.end(),
                                        [entry](const auto& each) { return each.get() == entry; });
        if (owned == entries.end())
            continue;
        const LumoEntry before = getActiveEntry(item->list.get());
        for (const auto& each : entries)
            if (selected != 0 && each.get() != entry)
                each->selected = false;
        entry->selected = selected != 0;
        // Compares the active entry before and after, so selecting the entry that is already
        // active stays silent. With A selected, selecting B notifies, while deselecting B does
        // not.
        if (getActiveEntry(item->list.get()) != before && item->notifyProc != nullptr)
            active().notify(number, lumoProgramChangedNotifier);
        return;
    }
}

void FakeDialog::setEntryText(LumoEntry entry, const char* text)
{
    entry->text = text;
}

// Answers success without showing anything, so a test never waits for a user.
BrokerError FakeDialog::errorAlert(const char*)
{
    return 0;
}

// Units and flags are ignored and a percent sign is always added: 12.5 becomes "12.5%". maxLength
// counts the closing zero, so a maxLength of 4 cuts that to "12.".
void FakeDialog::numberToText(float value, char* text, int32_t maxLength, int32_t, uint8_t, uint8_t)
{
    std::snprintf(text, static_cast<size_t>(maxLength), "%g%%", static_cast<double>(value));
}

// Counted so that a test can tell whether the module gave the host time during long work.
void FakeDialog::yieldToHost(int32_t, int32_t, int32_t)
{
    ++active().yields;
}
