#include "OutputOptions.h"

#include "DialogBarrier.h"
#include "DialogManager.h"
#include "DialogState.h"
#include "FitsFormatPlugin.h"

namespace {

constexpr int32_t eightBitItem = 41;
constexpr int32_t sixteenBitItem = 42;
constexpr int32_t blackNullsItem = 56;
constexpr int32_t transparentNullsItem = 57;

constexpr int32_t eightBits = 8;
constexpr int32_t sixteenBits = 16;
constexpr int32_t nullsBlack = 0;
constexpr int32_t nullsTransparent = -1;
// A colour plane and a transparency plane.
constexpr int32_t planesWithTransparency = 2;

constexpr int32_t eightBitOnlyHost = 2;
constexpr int32_t noSixteenBitTransparencyHost = 7;

FitsFormatPlugin& plugin()
{
    return *dialogState::dialogPlugin;
}

void tick(LumoDialog dialog, int32_t ticked, int32_t unticked)
{
    itemSuite->setChecked(requireItem(dialog, ticked), 1);
    itemSuite->setChecked(requireItem(dialog, unticked), 0);
}

void onChannelsChanged(LumoItem item, LumoNotifier notifier)
{
    if (!isUserChange(notifier))
        return;
    const int32_t number = itemSuite->getItemNumber(item);
    if (number != eightBitItem && number != sixteenBitItem)
        return;
    plugin().image.outputDepth = number == eightBitItem ? eightBits : sixteenBits;
    offerNullValues(itemSuite->getDialog(item));
}

void onNullValuesChanged(LumoItem item, LumoNotifier notifier)
{
    if (!isUserChange(notifier))
        return;
    const int32_t number = itemSuite->getItemNumber(item);
    if (number == blackNullsItem)
        plugin().nullValueMode = nullsBlack;
    else if (number == transparentNullsItem)
        plugin().nullValueMode = nullsTransparent;
}

}  // namespace

bool hostTakesSixteenBits(int32_t hostMajor)
{
    return hostMajor != eightBitOnlyHost;
}

bool transparencyOffered(int32_t hostMajor, int32_t outputDepth, int32_t outputPlaneCount)
{
    return outputPlaneCount == planesWithTransparency &&
        !(hostMajor == noSixteenBitTransparencyHost && outputDepth == sixteenBits);
}

void initChannels(LumoDialog dialog)
{
    FitsFormatPlugin& owner = plugin();
    LumoItem sixteen = requireItem(dialog, sixteenBitItem);
    LumoItem eight = requireItem(dialog, eightBitItem);
    if (!hostTakesSixteenBits(owner.hostVersion.major)) {
        owner.image.outputDepth = eightBits;
        itemSuite->enable(sixteen, 0);
    }
    if (owner.image.outputDepth == eightBits)
        tick(dialog, eightBitItem, sixteenBitItem);
    else
        tick(dialog, sixteenBitItem, eightBitItem);
    itemSuite->setNotifyProc(eight, guarded<&onChannelsChanged>);
    itemSuite->setNotifyProc(sixteen, guarded<&onChannelsChanged>);
}

void initNullValues(LumoDialog dialog)
{
    plugin().nullValueMode = nullsBlack;
    offerNullValues(dialog);
    tick(dialog, blackNullsItem, transparentNullsItem);
    itemSuite->setNotifyProc(requireItem(dialog, blackNullsItem), guarded<&onNullValuesChanged>);
    itemSuite->setNotifyProc(requireItem(dialog, transparentNullsItem), guarded<&onNullValuesChanged>);
}

void offerNullValues(LumoDialog dialog)
{
    FitsFormatPlugin& owner = plugin();
    const int32_t planeCount = owner.image.outputPlaneCount();
    const bool offered = transparencyOffered(owner.hostVersion.major, owner.image.outputDepth, planeCount);
    itemSuite->enable(requireItem(dialog, blackNullsItem), planeCount == planesWithTransparency ? 1 : 0);
    itemSuite->enable(requireItem(dialog, transparentNullsItem), offered ? 1 : 0);
    // What the radios show is what the host receives.
    if (!offered && owner.nullValueMode == nullsTransparent) {
        tick(dialog, blackNullsItem, transparentNullsItem);
        owner.nullValueMode = nullsBlack;
    }
}
