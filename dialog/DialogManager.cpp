/*
 * Holds the suite references through which the dialogs make their calls, and gives them back
 * together. The about box and the import dialog both reach that release from a destructor, so it
 * also runs when an error unwinds them.
 */
#include "DialogManager.h"

Suite<LumoDialogSuite8> dialogSuite(lumoDialogSuiteName, lumoDialogSuiteVersion);
Suite<LumoItemSuite8> itemSuite(lumoItemSuiteName, lumoItemSuiteVersion);
Suite<LumoNotifierSuite1> notifierSuite(lumoNotifierSuiteName, lumoNotifierSuiteVersion);
Suite<LumoListSuite1> listSuite(lumoListSuiteName, lumoListSuiteVersion);
Suite<LumoEntrySuite2> entrySuite(lumoEntrySuiteName, lumoEntrySuiteVersion);
Suite<LumoTrackerSuite1> trackerSuite(lumoTrackerSuiteName, lumoTrackerSuiteVersion);
Suite<LumoDrawerSuite5> drawerSuite(lumoDrawerSuiteName, lumoDrawerSuiteVersion);
Suite<LumoImageSuite1> imageSuite(lumoImageSuiteName, lumoImageSuiteVersion);

// Must follow a dialog's last suite call: releaseDialogState destroys its canvas through
// imageSuite before it comes here.
void releaseDialogSuites()
{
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

LumoItem requireItem(LumoDialog dialog, int32_t number)
{
    LumoItem item = dialogSuite->getItem(dialog, number);
    // During the import dialog's init this throw becomes missingItemError; in a guarded procedure
    // the barrier keeps it and ends the run.
    if (item == nullptr)
        throw MissingDialogItem{number};
    return item;
}

bool isUserChange(LumoNotifier notifier)
{
    return notifierSuite->isNotifierType(notifier, lumoUserChangedNotifier) != 0;
}
