/*
 * Defines the shared objects through which the dialog code calls the host's dialog manager, one
 * per suite, and for each suite type a table of functions with the same layout as the suite
 * itself. Dialog code reaches a suite by the arrow operator on its object, as in
 * dialogSuite->getItem, so nobody passes suite pointers around. The objects are global state:
 * whoever runs a dialog uses them for the length of the run and then calls releaseDialogSuites.
 * The two helpers at the end build on these objects: one turns a missing item into an exception,
 * the other tells the user's changes from other notifications.
 */
#include "DialogManager.h"

// Struct type, name and version in a row belong together. The struct fixes which slot each
// function sits in, so a version changed without its struct would send calls to the wrong
// functions.
Suite<LumoDialogSuite8> dialogSuite(lumoDialogSuiteName, lumoDialogSuiteVersion);
Suite<LumoItemSuite8> itemSuite(lumoItemSuiteName, lumoItemSuiteVersion);
Suite<LumoNotifierSuite1> notifierSuite(lumoNotifierSuiteName, lumoNotifierSuiteVersion);
Suite<LumoListSuite1> listSuite(lumoListSuiteName, lumoListSuiteVersion);
Suite<LumoEntrySuite2> entrySuite(lumoEntrySuiteName, lumoEntrySuiteVersion);
Suite<LumoTrackerSuite1> trackerSuite(lumoTrackerSuiteName, lumoTrackerSuiteVersion);
Suite<LumoDrawerSuite5> drawerSuite(lumoDrawerSuiteName, lumoDrawerSuiteVersion);
Suite<LumoImageSuite1> imageSuite(lumoImageSuiteName, lumoImageSuiteVersion);

// Each table is built by a lambda called on the spot, which lets it be const although its slots
// are filled one by one.
template <>
const LumoDialogSuite8 Suite<LumoDialogSuite8>::inHostState = [] {
    // The braces set every slot to null first, so a slot without a line below stays null and must
    // not be called through this table. A suite function that the dialog code newly uses needs its
    // line here.
    LumoDialogSuite8 table{};
    table.runModal = lent<&LumoDialogSuite8::runModal>;
    table.setBounds = lent<&LumoDialogSuite8::setBounds>;
    table.getBounds = lent<&LumoDialogSuite8::getBounds>;
    table.setTitle = lent<&LumoDialogSuite8::setTitle>;
    table.getItem = lent<&LumoDialogSuite8::getItem>;
    table.setDefaultItem = lent<&LumoDialogSuite8::setDefaultItem>;
    table.setCancelItem = lent<&LumoDialogSuite8::setCancelItem>;
    table.endModal = lent<&LumoDialogSuite8::endModal>;
    return table;
}();

// Slot and template argument must name the same member. Two functions with the same signature, if
// swapped, could still compile and would then call each other's target.
template <>
const LumoItemSuite8 Suite<LumoItemSuite8>::inHostState = [] {
    LumoItemSuite8 table{};
    table.setDrawProc = lent<&LumoItemSuite8::setDrawProc>;
    table.defaultDraw = lent<&LumoItemSuite8::defaultDraw>;
    table.setTrackProc = lent<&LumoItemSuite8::setTrackProc>;
    table.defaultTrack = lent<&LumoItemSuite8::defaultTrack>;
    table.setTrackMask = lent<&LumoItemSuite8::setTrackMask>;
    table.setNotifyProc = lent<&LumoItemSuite8::setNotifyProc>;
    table.defaultNotify = lent<&LumoItemSuite8::defaultNotify>;
    table.getItemNumber = lent<&LumoItemSuite8::getItemNumber>;
    table.getDialog = lent<&LumoItemSuite8::getDialog>;
    table.getNativeWindow = lent<&LumoItemSuite8::getNativeWindow>;
    table.getList = lent<&LumoItemSuite8::getList>;
    table.setNumberStyle = lent<&LumoItemSuite8::setNumberStyle>;
    table.show = lent<&LumoItemSuite8::show>;
    table.enable = lent<&LumoItemSuite8::enable>;
    table.setActive = lent<&LumoItemSuite8::setActive>;
    // The dialog and drawer suites have a getBounds too, and the dialog suite a setBounds, so the
    // struct named in the argument decides whose function is meant.
    table.setBounds = lent<&LumoItemSuite8::setBounds>;
    table.getBounds = lent<&LumoItemSuite8::getBounds>;
    table.invalidate = lent<&LumoItemSuite8::invalidate>;
    table.update = lent<&LumoItemSuite8::update>;
    table.setText = lent<&LumoItemSuite8::setText>;
    table.setJustify = lent<&LumoItemSuite8::setJustify>;
    table.setNumberUnits = lent<&LumoItemSuite8::setNumberUnits>;
    table.setNumberPrecision = lent<&LumoItemSuite8::setNumberPrecision>;
    table.setChecked = lent<&LumoItemSuite8::setChecked>;
    table.isChecked = lent<&LumoItemSuite8::isChecked>;
    table.setIntValue = lent<&LumoItemSuite8::setIntValue>;
    table.setFloatValue = lent<&LumoItemSuite8::setFloatValue>;
    table.getFloatValue = lent<&LumoItemSuite8::getFloatValue>;
    table.setMinFloatValue = lent<&LumoItemSuite8::setMinFloatValue>;
    table.setMaxFloatValue = lent<&LumoItemSuite8::setMaxFloatValue>;
    table.setSmallIncrement = lent<&LumoItemSuite8::setSmallIncrement>;
    table.setLargeIncrement = lent<&LumoItemSuite8::setLargeIncrement>;
    table.setFloatToTextProc = lent<&LumoItemSuite8::setFloatToTextProc>;
    table.setTextToFloatProc = lent<&LumoItemSuite8::setTextToFloatProc>;
    return table;
}();

template <>
const LumoNotifierSuite1 Suite<LumoNotifierSuite1>::inHostState = [] {
    LumoNotifierSuite1 table{};
    table.isNotifierType = lent<&LumoNotifierSuite1::isNotifierType>;
    return table;
}();

template <>
const LumoTrackerSuite1 Suite<LumoTrackerSuite1>::inHostState = [] {
    LumoTrackerSuite1 table{};
    table.getPoint = lent<&LumoTrackerSuite1::getPoint>;
    table.getAction = lent<&LumoTrackerSuite1::getAction>;
    return table;
}();

template <>
const LumoDrawerSuite5 Suite<LumoDrawerSuite5>::inHostState = [] {
    LumoDrawerSuite5 table{};
    table.getBounds = lent<&LumoDrawerSuite5::getBounds>;
    table.setRgbColor = lent<&LumoDrawerSuite5::setRgbColor>;
    table.setColor = lent<&LumoDrawerSuite5::setColor>;
    table.setDrawMode = lent<&LumoDrawerSuite5::setDrawMode>;
    table.drawLine = lent<&LumoDrawerSuite5::drawLine>;
    table.fillRect = lent<&LumoDrawerSuite5::fillRect>;
    table.clearRect = lent<&LumoDrawerSuite5::clearRect>;
    table.drawText = lent<&LumoDrawerSuite5::drawText>;
    table.drawImage = lent<&LumoDrawerSuite5::drawImage>;
    return table;
}();

template <>
const LumoImageSuite1 Suite<LumoImageSuite1>::inHostState = [] {
    LumoImageSuite1 table{};
    table.create = lent<&LumoImageSuite1::create>;
    table.destroy = lent<&LumoImageSuite1::destroy>;
    table.getWidth = lent<&LumoImageSuite1::getWidth>;
    table.getHeight = lent<&LumoImageSuite1::getHeight>;
    table.getRowBytes = lent<&LumoImageSuite1::getRowBytes>;
    table.beginPixelAccess = lent<&LumoImageSuite1::beginPixelAccess>;
    table.endPixelAccess = lent<&LumoImageSuite1::endPixelAccess>;
    table.beginDrawing = lent<&LumoImageSuite1::beginDrawing>;
    table.endDrawing = lent<&LumoImageSuite1::endDrawing>;
    table.createCanvas = lent<&LumoImageSuite1::createCanvas>;
    return table;
}();

template <>
const LumoListSuite1 Suite<LumoListSuite1>::inHostState = [] {
    LumoListSuite1 table{};
    table.insertEntry = lent<&LumoListSuite1::insertEntry>;
    table.removeEntry = lent<&LumoListSuite1::removeEntry>;
    table.getActiveEntry = lent<&LumoListSuite1::getActiveEntry>;
    table.countEntries = lent<&LumoListSuite1::countEntries>;
    return table;
}();

template <>
const LumoEntrySuite2 Suite<LumoEntrySuite2>::inHostState = [] {
    LumoEntrySuite2 table{};
    table.getIndex = lent<&LumoEntrySuite2::getIndex>;
    table.setUserData = lent<&LumoEntrySuite2::setUserData>;
    table.getUserData = lent<&LumoEntrySuite2::getUserData>;
    table.select = lent<&LumoEntrySuite2::select>;
    table.setText = lent<&LumoEntrySuite2::setText>;
    return table;
}();

// The about box calls this from a destructor, so it also runs while an exception unwinds, and an
// exception leaving it there would terminate the process. It is reached even when no dialog
// manager was available and no dialog ran, so releasing must work for suites never used. A suite
// object added above needs its line here as well.
void releaseDialogSuites()
{
    // Not one of the eight objects defined above, but given back together with them.
    basicSuite.release();
    dialogSuite.release();
    itemSuite.release();
    notifierSuite.release();
    listSuite.release();
    entrySuite.release();
    trackerSuite.release();
    drawerSuite.release();
    imageSuite.release();
}

// For callers that cannot go on without the item: the result is never null. Since it throws, a
// procedure the host calls may use it only behind the dialog barrier or its own catch, as an
// exception cannot unwind through the host's frames. fitAboutBox asks getItem directly instead,
// because it answers a missing item with an error code.
LumoItem requireItem(LumoDialog dialog, int32_t number)
{
    LumoItem item = dialogSuite->getItem(dialog, number);
    // The exception carries the item number, so a handler can tell which item the dialog lacked.
    if (item == nullptr)
        throw MissingDialogItem{number};
    return item;
}

// Notify procedures ask this before acting: onAboutClicked ends the box only when it answers true,
// and lets other notifications pass without effect.
bool isUserChange(LumoNotifier notifier)
{
    // The suite answers with its own boolean type; the comparison takes any non-zero value as
    // true.
    return notifierSuite->isNotifierType(notifier, lumoUserChangedNotifier) != 0;
}
