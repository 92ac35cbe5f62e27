/*
 * Provides the function tables through which a module works its dialogs, and two free functions
 * beside them. A call arrives with a handle, a helper has the active StandInDialogs turn it into
 * an object, and the call then reads or changes that object. Without a manager, or when the lookup
 * gives null, the call changes nothing and returns a fallback such as null, 0 or -1. Misuse found
 * here, such as a null argument or a bad index, goes to the manager's protocolError. The tables
 * are built during static initialisation, so code running earlier must not use them.
 */
#include "DialogSuites.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "StandInDialogs.h"
#include "ItemPainter.h"
#include "Palette.h"

namespace {

// Asked afresh on each call and not kept, because the active manager can be absent; callers must
// test for null.
StandInDialogs* manager()
{
    return StandInDialogs::active();
}

void protocolError(const std::string& message)
{
    // With no active manager there is nobody to report to, and the message is dropped.
    if (StandInDialogs* active = manager())
        active->protocolError(message);
}

// The operation name travels with the handle so that the manager knows which call is asking. The
// result can be null, so callers test it before use; the five helpers below follow the same
// pattern.
ModalDialog* dialogOf(LumoDialog handle, const char* operation)
{
    return manager() != nullptr ? manager()->dialog(handle, operation) : nullptr;
}

DialogItem* itemOf(LumoItem handle, const char* operation)
{
    return manager() != nullptr ? manager()->item(handle, operation) : nullptr;
}

DialogImage* imageOf(LumoImage handle, const char* operation)
{
    return manager() != nullptr ? manager()->image(handle, operation) : nullptr;
}

Drawer* drawerOf(LumoDrawer handle, const char* operation)
{
    return manager() != nullptr ? manager()->drawer(handle, operation) : nullptr;
}

DialogList* listOf(LumoList handle, const char* operation)
{
    return manager() != nullptr ? manager()->list(handle, operation) : nullptr;
}

ListEntry* entryOf(LumoEntry handle, const char* operation)
{
    return manager() != nullptr ? manager()->entry(handle, operation) : nullptr;
}

// Pointer arguments the module must give.
template <typename Value>
bool given(Value* pointer, const char* operation)
{
    // Callers place this after the handle test in an && chain, so a call with a bad handle does
    // not also report its arguments, and of two null arguments the first alone is reported.
    if (pointer == nullptr)
        protocolError(std::string(operation) + ": null argument");
    return pointer != nullptr;
}

std::string textOf(const char* text)
{
    // Building a std::string from null is undefined, so null becomes an empty text here and is not
    // treated as an error.
    return text != nullptr ? text : "";
}

extern "C" {

// Stands in the slots that no function below is assigned to, so that calling one is reported
// instead of jumping through an empty pointer.
void reservedSlot()
{
    protocolError("the module called a reserved slot of a dialog suite");
}

// Dialog suite

int32_t dialogRunModal(void* pluginRef, const char* name, int32_t resourceId, int32_t style, LumoInitProc init,
                       int32_t, void*)
{
    // The last two parameters are unnamed because they are not used; -1 is the result when no
    // manager is active.
    return manager() != nullptr ? manager()->runModal(pluginRef, name, resourceId, style, init) : -1;
}

void dialogSetBounds(LumoDialog handle, const LumoRect* bounds)
{
    // The rectangle is copied whole into the dialog, so the module's own may go away after the
    // call.
    if (ModalDialog* dialog = dialogOf(handle, "dialog setBounds"); dialog && given(bounds, "dialog setBounds"))
        dialog->bounds = *bounds;
}

void dialogGetBounds(LumoDialog handle, LumoRect* bounds)
{
    // The module's rectangle is left untouched when the handle is bad, so it should not rely on it
    // being filled.
    if (ModalDialog* dialog = dialogOf(handle, "dialog getBounds"); dialog && given(bounds, "dialog getBounds"))
        *bounds = dialog->bounds;
}

void dialogSetTitle(LumoDialog handle, const char* title)
{
    if (ModalDialog* dialog = dialogOf(handle, "setTitle"))
        dialog->title = textOf(title);
}

LumoItem dialogGetItem(LumoDialog handle, int32_t number)
{
    ModalDialog* dialog = dialogOf(handle, "getItem");
    // The object's own address serves as the handle, which is why findItem's result is returned as
    // it is.
    return dialog != nullptr ? dialog->findItem(number) : nullptr;
}

void dialogSetDefaultItem(LumoDialog handle, int32_t number)
{
    if (ModalDialog* dialog = dialogOf(handle, "setDefaultItem"))
        dialog->defaultItem = number;
}

void dialogSetCancelItem(LumoDialog handle, int32_t number)
{
    if (ModalDialog* dialog = dialogOf(handle, "setCancelItem"))
        dialog->cancelItem = number;
}

void dialogEndModal(LumoDialog handle, int32_t result, LumoBoolean accepted)
{
    if (ModalDialog* dialog = dialogOf(handle, "endModal"))
        dialog->end(result, accepted != 0);
}

// Item suite

void itemSetDrawProc(LumoItem handle, LumoDrawProc proc)
{
    if (DialogItem* item = itemOf(handle, "setDrawProc"))
        item->drawProc = proc;
}

void itemDefaultDraw(LumoItem handle, LumoDrawer drawerHandle)
{
    // Both handles are looked up before either is tested, so two bad ones both reach the manager.
    DialogItem* item = itemOf(handle, "defaultDraw");
    Drawer* drawer = drawerOf(drawerHandle, "defaultDraw");
    if (item != nullptr && drawer != nullptr)
        ItemPainter::drawDefault(*item, *drawer);
}

void itemSetTrackProc(LumoItem handle, LumoTrackProc proc)
{
    if (DialogItem* item = itemOf(handle, "setTrackProc"))
        item->trackProc = proc;
}

LumoBoolean itemDefaultTrack(LumoItem handle, LumoTracker trackerHandle)
{
    DialogItem* item = itemOf(handle, "defaultTrack");
    LumoTrackerRecord* tracker = manager() != nullptr ? manager()->tracker(trackerHandle, "defaultTrack") : nullptr;
    // A missing item or tracker gives 0, the same answer as a default track that returns false.
    return item != nullptr && tracker != nullptr && item->dialog.defaultTrack(*item, *tracker);
}

void itemSetTrackMask(LumoItem handle, int32_t mask)
{
    if (DialogItem* item = itemOf(handle, "setTrackMask"))
        item->trackMask = mask;
}

void itemSetNotifyProc(LumoItem handle, LumoNotifyProc proc)
{
    if (DialogItem* item = itemOf(handle, "setNotifyProc"))
        item->notifyProc = proc;
}

void itemDefaultNotify(LumoItem handle, LumoNotifier notifierHandle)
{
    DialogItem* item = itemOf(handle, "defaultNotify");
    const LumoNotifierRecord* notifier =
        manager() != nullptr ? manager()->notifier(notifierHandle, "defaultNotify") : nullptr;
    // The notifier is passed on read-only; the item's dialog, reached through the item, does the
    // default handling.
    if (item != nullptr && notifier != nullptr)
        item->dialog.defaultNotify(*item, *notifier);
}

int32_t itemGetItemNumber(LumoItem handle)
{
    DialogItem* item = itemOf(handle, "getItemNumber");
    // 0 doubles as the answer for a bad handle.
    return item != nullptr ? item->number : 0;
}

LumoDialog itemGetDialog(LumoItem handle)
{
    DialogItem* item = itemOf(handle, "getDialog");
    return item != nullptr ? &item->dialog : nullptr;
}

HWND itemGetNativeWindow(LumoItem handle)
{
    // The lookup is made just to have the handle checked; its result is dropped, and the answer is
    // null for every item.
    itemOf(handle, "getNativeWindow");
    return nullptr;
}

LumoList itemGetList(LumoItem handle)
{
    DialogItem* item = itemOf(handle, "getList");
    // The list comes from the item itself, so a module reaches list and entry calls by way of an
    // item handle.
    return item != nullptr ? item->list() : nullptr;
}

void itemSetNumberStyle(LumoItem handle, int32_t style)
{
    if (DialogItem* item = itemOf(handle, "setNumberStyle"))
        item->numberStyle = style;
}

void itemShow(LumoItem handle, LumoBoolean shown)
{
    // Sets the flag without asking for a redraw; enabling and activating below work the same way.
    if (DialogItem* item = itemOf(handle, "show"))
        item->shown = shown != 0;
}

void itemEnable(LumoItem handle, LumoBoolean enabled)
{
    if (DialogItem* item = itemOf(handle, "enable"))
        item->enabled = enabled != 0;
}

void itemSetActive(LumoItem handle, LumoBoolean active)
{
    if (DialogItem* item = itemOf(handle, "setActive"))
        item->active = active != 0;
}

void itemSetBounds(LumoItem handle, const LumoRect* bounds)
{
    if (DialogItem* item = itemOf(handle, "item setBounds"); item && given(bounds, "item setBounds"))
        item->bounds = *bounds;
}

void itemGetBounds(LumoItem handle, LumoRect* bounds)
{
    if (DialogItem* item = itemOf(handle, "item getBounds"); item && given(bounds, "item getBounds"))
        *bounds = item->bounds;
}

void itemInvalidate(LumoItem handle)
{
    if (DialogItem* item = itemOf(handle, "invalidate"))
        ++item->redrawRequests;
}

void itemUpdate(LumoItem handle)
{
    if (DialogItem* item = itemOf(handle, "update"))
        item->dialog.redrawNow(*item);
}

void itemSetText(LumoItem handle, const char* text)
{
    if (DialogItem* item = itemOf(handle, "item setText"))
        item->showText(textOf(text));
}

void itemSetJustify(LumoItem handle, int32_t justify)
{
    if (DialogItem* item = itemOf(handle, "setJustify"))
        item->justify = justify;
}

void itemSetNumberUnits(LumoItem handle, int32_t units)
{
    if (DialogItem* item = itemOf(handle, "setNumberUnits"))
        item->numberUnits = units;
}

void itemSetNumberPrecision(LumoItem handle, int32_t precision)
{
    if (DialogItem* item = itemOf(handle, "setNumberPrecision"))
        item->numberPrecision = precision;
}

void itemSetChecked(LumoItem handle, LumoBoolean checked)
{
    if (DialogItem* item = itemOf(handle, "setChecked"))
        item->dialog.setChecked(*item, checked != 0);
}

LumoBoolean itemIsChecked(LumoItem handle)
{
    DialogItem* item = itemOf(handle, "isChecked");
    return item != nullptr && item->checked;
}

void itemSetIntValue(LumoItem handle, int32_t value)
{
    if (DialogItem* item = itemOf(handle, "setIntValue"))
        item->setIntValue(value);
}

void itemSetFloatValue(LumoItem handle, float value)
{
    if (DialogItem* item = itemOf(handle, "setFloatValue"))
        item->setValue(value);
}

float itemGetFloatValue(LumoItem handle)
{
    DialogItem* item = itemOf(handle, "getFloatValue");
    return item != nullptr ? item->value() : 0.0f;
}

void itemSetMinFloatValue(LumoItem handle, float minimum)
{
    if (DialogItem* item = itemOf(handle, "setMinFloatValue"))
        item->setMinimum(minimum);
}

void itemSetMaxFloatValue(LumoItem handle, float maximum)
{
    if (DialogItem* item = itemOf(handle, "setMaxFloatValue"))
        item->setMaximum(maximum);
}

void itemSetSmallIncrement(LumoItem handle, float step)
{
    if (DialogItem* item = itemOf(handle, "setSmallIncrement"))
        item->smallIncrement = step;
}

void itemSetLargeIncrement(LumoItem handle, float step)
{
    if (DialogItem* item = itemOf(handle, "setLargeIncrement"))
        item->largeIncrement = step;
}

void itemSetFloatToTextProc(LumoItem handle, LumoFloatToTextProc proc)
{
    if (DialogItem* item = itemOf(handle, "setFloatToTextProc"))
        item->setFloatToText(proc);
}

void itemSetTextToFloatProc(LumoItem handle, LumoTextToFloatProc proc)
{
    if (DialogItem* item = itemOf(handle, "setTextToFloatProc"))
        item->textToFloat = proc;
}

// Notifier suite

LumoBoolean notifierIsType(LumoNotifier handle, const char* kind)
{
    const LumoNotifierRecord* notifier = manager() != nullptr ? manager()->notifier(handle, "isNotifierType") : nullptr;
    // The contents are compared, not the pointers, since the module passes its own copy of the
    // name. A null kind is simply no match and is not reported.
    return notifier != nullptr && kind != nullptr && std::strcmp(notifier->kind, kind) == 0;
}

// Tracker suite

void trackerGetPoint(LumoTracker handle, LumoPoint* point)
{
    LumoTrackerRecord* tracker = manager() != nullptr ? manager()->tracker(handle, "getPoint") : nullptr;
    // The point is written when both the tracker and the argument are good, and otherwise stays as
    // the module left it.
    if (tracker != nullptr && given(point, "getPoint"))
        *point = tracker->point;
}

int32_t trackerGetAction(LumoTracker handle)
{
    LumoTrackerRecord* tracker = manager() != nullptr ? manager()->tracker(handle, "getAction") : nullptr;
    // There is no separate failure value: a bad handle reads as lumoTrackMoved.
    return tracker != nullptr ? tracker->action : lumoTrackMoved;
}

// Drawer suite

void drawerGetBounds(LumoDrawer handle, LumoRect* bounds)
{
    if (Drawer* drawer = drawerOf(handle, "drawer getBounds"); drawer && given(bounds, "drawer getBounds"))
        *bounds = drawer->bounds();
}

void drawerSetRgbColor(LumoDrawer handle, const LumoRgbColor* color)
{
    if (Drawer* drawer = drawerOf(handle, "setRgbColor"); drawer && given(color, "setRgbColor"))
        drawer->color = rgb(static_cast<uint8_t>(color->red >> 8), static_cast<uint8_t>(color->green >> 8),
                            static_cast<uint8_t>(color->blue >> 8));
}

void drawerSetColor(LumoDrawer handle, int32_t code)
{
    Drawer* drawer = drawerOf(handle, "setColor");
    if (drawer == nullptr)
        return;
    // An unknown code is reported and the drawer keeps the colour it had.
    if (std::optional<Pixel> color = palette::forCode(code))
        drawer->color = *color;
    else
        protocolError("setColor: no colour code " + std::to_string(code));
}

void drawerSetDrawMode(LumoDrawer handle, int32_t mode)
{
    if (Drawer* drawer = drawerOf(handle, "setDrawMode"))
        drawer->drawMode = mode;
}

void drawerDrawLine(LumoDrawer handle, const LumoPoint* from, const LumoPoint* to)
{
    // The chain stops at the first failure, so nothing is drawn unless both end points are given.
    if (Drawer* drawer = drawerOf(handle, "drawLine"); drawer && given(from, "drawLine") && given(to, "drawLine"))
        drawer->drawLine(*from, *to);
}

void drawerFillRect(LumoDrawer handle, const LumoRect* rect)
{
    if (Drawer* drawer = drawerOf(handle, "fillRect"); drawer && given(rect, "fillRect"))
        drawer->fillRect(*rect);
}

void drawerClearRect(LumoDrawer handle, const LumoRect* rect)
{
    if (Drawer* drawer = drawerOf(handle, "clearRect"); drawer && given(rect, "clearRect"))
        drawer->clearRect(*rect);
}

void drawerDrawText(LumoDrawer handle, const char* text, const LumoPoint* at)
{
    // The position is required, but a null text is accepted and drawn as an empty one.
    if (Drawer* drawer = drawerOf(handle, "drawText"); drawer && given(at, "drawText"))
        drawer->drawText(textOf(text), *at);
}

void drawerDrawImage(LumoDrawer handle, LumoImage imageHandle, const LumoPoint* at)
{
    Drawer* drawer = drawerOf(handle, "drawImage");
    DialogImage* image = imageOf(imageHandle, "drawImage");
    // Both handles have been looked up by now; the position is tested last, so it is not reported
    // when a handle is bad.
    if (drawer != nullptr && image != nullptr && given(at, "drawImage"))
        drawer->drawImage(*image, *at);
}

// Image suite

// A canvas is an image like any other here: every image is off-screen.
LumoImage imageCreate(int32_t width, int32_t height)
{
    return manager() != nullptr ? manager()->createImage(width, height) : nullptr;
}

void imageDestroy(LumoImage handle)
{
    if (manager() != nullptr)
        manager()->destroyImage(handle);
}

int32_t imageGetWidth(LumoImage handle)
{
    DialogImage* image = imageOf(handle, "getWidth");
    return image != nullptr ? image->width() : 0;
}

int32_t imageGetHeight(LumoImage handle)
{
    DialogImage* image = imageOf(handle, "getHeight");
    return image != nullptr ? image->height() : 0;
}

int32_t imageGetRowBytes(LumoImage handle)
{
    DialogImage* image = imageOf(handle, "getRowBytes");
    return image != nullptr ? image->rowBytes() : 0;
}

uint8_t* imageBeginPixelAccess(LumoImage handle)
{
    DialogImage* image = imageOf(handle, "beginPixelAccess");
    if (image == nullptr)
        return nullptr;
    // Accesses may nest: two begins make the depth 2, and two ends bring it back to 0. The
    // returned pointer leads into the image's own bytes, so writes through it change the image
    // directly.
    ++image->pixelAccessDepth;
    return image->bytes();
}

void imageEndPixelAccess(LumoImage handle)
{
    DialogImage* image = imageOf(handle, "endPixelAccess");
    if (image == nullptr)
        return;
    // Testing for zero first keeps an unmatched end from taking the count below zero.
    if (image->pixelAccessDepth == 0)
        protocolError("endPixelAccess: no pixel access open");
    else
        --image->pixelAccessDepth;
}

LumoDrawer imageBeginDrawing(LumoImage handle)
{
    DialogImage* image = imageOf(handle, "beginDrawing");
    if (image == nullptr)
        return nullptr;
    // An image has at most one drawer. A second begin is reported, makes no new drawer and returns
    // the one already open.
    if (image->drawer != nullptr)
        protocolError("beginDrawing: the image is already being drawn into");
    else
        image->drawer = std::make_unique<Drawer>(*image, image->bounds(), palette::white);
    return image->drawer.get();
}

void imageEndDrawing(LumoImage handle)
{
    DialogImage* image = imageOf(handle, "endDrawing");
    if (image == nullptr)
        return;
    if (image->drawer == nullptr)
        protocolError("endDrawing: the image is not being drawn into");
    // The image owns the drawer, so this destroys it and the handle from beginDrawing must not be
    // used again. Resetting an empty pointer does nothing, so the error case may fall through to
    // here.
    image->drawer.reset();
}

// List suite

LumoEntry listInsertEntry(LumoList handle, int32_t index)
{
    DialogList* list = listOf(handle, "insertEntry");
    if (list == nullptr)
        return nullptr;
    ListEntry* entry = list->insert(index);
    // A null from insert means the index was refused; the message gives the list's current length,
    // and the module receives the null.
    if (entry == nullptr)
        protocolError("insertEntry: no index " + std::to_string(index) + " in a list of " +
                      std::to_string(list->count()));
    return entry;
}

void listRemoveEntry(LumoList handle, int32_t index)
{
    DialogList* list = listOf(handle, "removeEntry");
    // The null test comes first, so a bad list handle is not reported a second time as a missing
    // entry.
    if (list != nullptr && !list->remove(index))
        protocolError("removeEntry: no entry " + std::to_string(index) + " in a list of " +
                      std::to_string(list->count()));
}

LumoEntry listGetActiveEntry(LumoList handle)
{
    DialogList* list = listOf(handle, "getActiveEntry");
    // Null can mean a bad handle as well as whatever selected gives when it has no entry to
    // return.
    return list != nullptr ? list->selected() : nullptr;
}

int32_t listCountEntries(LumoList handle)
{
    DialogList* list = listOf(handle, "countEntries");
    return list != nullptr ? list->count() : 0;
}

// Entry suite

int32_t entryGetIndex(LumoEntry handle)
{
    ListEntry* entry = entryOf(handle, "getIndex");
    // The list is asked for the position at the time of the call, because inserting and removing
    // entries can shift it. A bad handle gives -1, which cannot be mistaken for the first entry.
    return entry != nullptr ? entry->list.indexOf(entry) : -1;
}

void entrySetUserData(LumoEntry handle, uint32_t value)
{
    if (ListEntry* entry = entryOf(handle, "setUserData"))
        entry->userData = value;
}

uint32_t entryGetUserData(LumoEntry handle)
{
    ListEntry* entry = entryOf(handle, "getUserData");
    // 0 is also a value the module may have stored, so it does not by itself show a bad handle.
    return entry != nullptr ? entry->userData : 0;
}

void entrySelect(LumoEntry handle, LumoBoolean selected)
{
    if (ListEntry* entry = entryOf(handle, "select"))
        entry->list.owner.dialog.select(*entry, selected != 0);
}

void entrySetText(LumoEntry handle, const char* text)
{
    if (ListEntry* entry = entryOf(handle, "entry setText"))
        entry->text = textOf(text);
}

}  // extern "C"

// A table whose every slot calls reservedSlot until its entries are filled in.
template <typename Table>
Table tableOfReservedSlots()
{
    // The slots must cover the table exactly: with 8-byte pointers, a 40-byte table makes 5 slots.
    // A table of another size stops the build here, before part of it could stay unfilled.
    static_assert(sizeof(Table) % sizeof(LumoReservedProc) == 0);
    LumoReservedProc slots[sizeof(Table) / sizeof(LumoReservedProc)];
    std::fill(std::begin(slots), std::end(slots), reservedSlot);
    Table table;
    // Copying bytes avoids reading the array through a pointer of another type. It relies on a
    // table being plain function pointers, each as large as a reserved slot.
    std::memcpy(&table, slots, sizeof table);
    return table;
}

LumoDialogSuite8 makeDialogSuite()
{
    // Starting from a filled table means that a slot not assigned below still reports its call.
    // The other make functions work the same way.
    auto table = tableOfReservedSlots<LumoDialogSuite8>();
    table.runModal = dialogRunModal;
    table.setBounds = dialogSetBounds;
    table.getBounds = dialogGetBounds;
    table.setTitle = dialogSetTitle;
    table.getItem = dialogGetItem;
    table.setDefaultItem = dialogSetDefaultItem;
    table.setCancelItem = dialogSetCancelItem;
    table.endModal = dialogEndModal;
    return table;
}

LumoItemSuite8 makeItemSuite()
{
    auto table = tableOfReservedSlots<LumoItemSuite8>();
    // Slots are assigned by name, so the order of these lines does not matter; a function added to
    // this suite needs its own line here or its slot stays reserved.
    table.setDrawProc = itemSetDrawProc;
    table.defaultDraw = itemDefaultDraw;
    table.setTrackProc = itemSetTrackProc;
    table.defaultTrack = itemDefaultTrack;
    table.setTrackMask = itemSetTrackMask;
    table.setNotifyProc = itemSetNotifyProc;
    table.defaultNotify = itemDefaultNotify;
    table.getItemNumber = itemGetItemNumber;
    table.getDialog = itemGetDialog;
    table.getNativeWindow = itemGetNativeWindow;
    table.getList = itemGetList;
    table.setNumberStyle = itemSetNumberStyle;
    table.show = itemShow;
    table.enable = itemEnable;
    table.setActive = itemSetActive;
    table.setBounds = itemSetBounds;
    table.getBounds = itemGetBounds;
    table.invalidate = itemInvalidate;
    table.update = itemUpdate;
    table.setText = itemSetText;
    table.setJustify = itemSetJustify;
    table.setNumberUnits = itemSetNumberUnits;
    table.setNumberPrecision = itemSetNumberPrecision;
    table.setChecked = itemSetChecked;
    table.isChecked = itemIsChecked;
    table.setIntValue = itemSetIntValue;
    table.setFloatValue = itemSetFloatValue;
    table.getFloatValue = itemGetFloatValue;
    table.setMinFloatValue = itemSetMinFloatValue;
    table.setMaxFloatValue = itemSetMaxFloatValue;
    table.setSmallIncrement = itemSetSmallIncrement;
    table.setLargeIncrement = itemSetLargeIncrement;
    table.setFloatToTextProc = itemSetFloatToTextProc;
    table.setTextToFloatProc = itemSetTextToFloatProc;
    return table;
}

LumoNotifierSuite1 makeNotifierSuite()
{
    auto table = tableOfReservedSlots<LumoNotifierSuite1>();
    table.isNotifierType = notifierIsType;
    return table;
}

LumoListSuite1 makeListSuite()
{
    auto table = tableOfReservedSlots<LumoListSuite1>();
    table.insertEntry = listInsertEntry;
    table.removeEntry = listRemoveEntry;
    table.getActiveEntry = listGetActiveEntry;
    table.countEntries = listCountEntries;
    return table;
}

LumoEntrySuite2 makeEntrySuite()
{
    auto table = tableOfReservedSlots<LumoEntrySuite2>();
    table.getIndex = entryGetIndex;
    table.setUserData = entrySetUserData;
    table.getUserData = entryGetUserData;
    table.select = entrySelect;
    table.setText = entrySetText;
    return table;
}

LumoDrawerSuite5 makeDrawerSuite()
{
    auto table = tableOfReservedSlots<LumoDrawerSuite5>();
    table.getBounds = drawerGetBounds;
    table.setRgbColor = drawerSetRgbColor;
    table.setColor = drawerSetColor;
    table.setDrawMode = drawerSetDrawMode;
    table.drawLine = drawerDrawLine;
    table.fillRect = drawerFillRect;
    table.clearRect = drawerClearRect;
    table.drawText = drawerDrawText;
    table.drawImage = drawerDrawImage;
    return table;
}

LumoImageSuite1 makeImageSuite()
{
    auto table = tableOfReservedSlots<LumoImageSuite1>();
    table.create = imageCreate;
    table.destroy = imageDestroy;
    table.getWidth = imageGetWidth;
    table.getHeight = imageGetHeight;
    table.getRowBytes = imageGetRowBytes;
    table.beginPixelAccess = imageBeginPixelAccess;
    table.endPixelAccess = imageEndPixelAccess;
    table.beginDrawing = imageBeginDrawing;
    table.endDrawing = imageEndDrawing;
    // Shares imageCreate, so destroy and the other calls treat a canvas no differently.
    table.createCanvas = imageCreate;
    return table;
}

}  // namespace

const LumoDialogSuite8 lumoDialogSuiteTable = makeDialogSuite();
const LumoItemSuite8 lumoItemSuiteTable = makeItemSuite();
const LumoNotifierSuite1 lumoNotifierSuiteTable = makeNotifierSuite();
const LumoListSuite1 lumoListSuiteTable = makeListSuite();
const LumoEntrySuite2 lumoEntrySuiteTable = makeEntrySuite();
// Filled by position and without reserved slots, so the functions must stand in the order of the
// struct's members.
const LumoTrackerSuite1 lumoTrackerSuiteTable = {trackerGetPoint, trackerGetAction};
const LumoDrawerSuite5 lumoDrawerSuiteTable = makeDrawerSuite();
const LumoImageSuite1 lumoImageSuiteTable = makeImageSuite();

void lumoNumberToText(float value, char* text, int32_t maxLength, int32_t maxDecimals, uint8_t trimZeros,
                      uint8_t percent)
{
    // maxLength counts the terminator, so at least 1 is needed; the test also keeps the
    // subtraction further down from wrapping round.
    if (text == nullptr || maxLength <= 0) {
        protocolError("numberToText: no room for the text");
        return;
    }
    char buffer[64];
    // Clamping the decimals keeps the text within the buffer: the largest float has 39 digits, and
    // with sign, point, 20 decimals and terminator that makes 62 of 64 bytes.
    std::snprintf(buffer, sizeof buffer, "%.*f", std::clamp(maxDecimals, 0, 20), static_cast<double>(value));
    std::string shown = buffer;
    // Without a point the zeros are part of the number, and "100" would shrink to "1". With one,
    // "2.500" becomes "2.5", and "3.000" becomes "3." and then loses the point as well.
    if (trimZeros != 0 && shown.find('.') != std::string::npos) {
        shown.erase(shown.find_last_not_of('0') + 1);
        if (shown.back() == '.')
            shown.pop_back();
    }
    // Added after trimming, as a sign at the end would hide the zeros. The value is not scaled: 50
    // gives "50%".
    if (percent != 0)
        shown += '%';
    // Text that does not fit is cut, not refused: "12.5%" with a maxLength of 4 becomes "12." and
    // the terminator.
    size_t length = std::min(shown.size(), static_cast<size_t>(maxLength) - 1);
    shown.copy(text, length);
    // std::string::copy writes no terminator, so it is added here.
    text[length] = '\0';
}

void lumoYieldToHost(int32_t, int32_t, int32_t)
{
    // Returns at once and ignores its arguments; the call is merely counted on the active manager.
    if (StandInDialogs* active = manager())
        ++active->yieldCalls;
}
