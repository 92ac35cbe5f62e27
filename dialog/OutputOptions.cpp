/*
 * Ties two pairs of radio buttons to the output depth and the null-value mode that the import's
 * subject points to. The inits settle the starting values, tick the matching radios and install
 * the notifiers, which write a user's choice through those pointers. A change of depth also runs
 * offerNullValues again, since transparency can depend on the depth.
 */
#include "OutputOptions.h"

#include "DialogBarrier.h"
#include "DialogManager.h"
#include "DialogState.h"
#include "ModuleDialogs.h"

namespace {

constexpr int32_t eightBits = 8;
constexpr int32_t sixteenBits = 16;
// A colour plane and a transparency plane.
constexpr int32_t planesWithTransparency = 2;

const ImportSubject& subject()
{
    return dialogState::subject;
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
    if (number != importItem::eightBit && number != importItem::sixteenBit)
        return;
    subject().image->outputDepth = number == importItem::eightBit ? eightBits : sixteenBits;
    offerNullValues(itemSuite->getDialog(item));
}

void onNullValuesChanged(LumoItem item, LumoNotifier notifier)
{
    if (!isUserChange(notifier))
        return;
    const int32_t number = itemSuite->getItemNumber(item);
    if (number == importItem::blackNulls)
        *subject().nullValueMode = nullsBlack;
    else if (number == importItem::transparentNulls)
        *subject().nullValueMode = nullsTransparent;
}

}  // namespace

// With two planes, 8 bits passes whatever the host reports, while 16 bits also needs
// sixteenBitTransparency. With any other plane count the answer is false at both depths.
bool transparencyOffered(const HostCapabilities& host, int32_t outputDepth, int32_t outputPlaneCount)
{
    return outputPlaneCount == planesWithTransparency && (outputDepth != sixteenBits || host.sixteenBitTransparency);
}

void initChannels(LumoDialog dialog)
{
    const ImportSubject& owner = subject();
    LumoItem sixteen = requireItem(dialog, importItem::sixteenBit);
    LumoItem eight = requireItem(dialog, importItem::eightBit);
    // This comes before the ticks, so that they show the depth forced here and not the one the
    // image came with.
    if (!owner.host->hostCapabilities().sixteenBitPictures) {
        owner.image->outputDepth = eightBits;
        itemSuite->enable(sixteen, 0);
    }
    if (owner.image->outputDepth == eightBits)
        tick(dialog, importItem::eightBit, importItem::sixteenBit);
    else
        tick(dialog, importItem::sixteenBit, importItem::eightBit);
    itemSuite->setNotifyProc(eight, guarded<&onChannelsChanged>);
    itemSuite->setNotifyProc(sixteen, guarded<&onChannelsChanged>);
}

// The mode starts at black whatever the subject held, so offerNullValues has nothing to fall back
// from here and the tick after it matches the mode.
void initNullValues(LumoDialog dialog)
{
    *subject().nullValueMode = nullsBlack;
    offerNullValues(dialog);
    tick(dialog, importItem::blackNulls, importItem::transparentNulls);
    itemSuite->setNotifyProc(requireItem(dialog, importItem::blackNulls), guarded<&onNullValuesChanged>);
    itemSuite->setNotifyProc(requireItem(dialog, importItem::transparentNulls), guarded<&onNullValuesChanged>);
}

void offerNullValues(LumoDialog dialog)
{
    const ImportSubject& owner = subject();
    const int32_t planeCount = owner.image->outputPlaneCount();
    const bool offered = transparencyOffered(owner.host->hostCapabilities(), owner.image->outputDepth, planeCount);
    // Black depends on the plane count alone: with two planes at 16 bits and no 16-bit
    // transparency in the host, it stays enabled while the transparent radio is disabled.
    itemSuite->enable(requireItem(dialog, importItem::blackNulls), planeCount == planesWithTransparency ? 1 : 0);
    itemSuite->enable(requireItem(dialog, importItem::transparentNulls), offered ? 1 : 0);
    // What the radios show is what the host receives.
    if (!offered && *owner.nullValueMode == nullsTransparent) {
        // Reached, for example, when transparent was chosen at 8 bits and the user then picks 16
        // on such a host. Going back to 8 enables the radio again but leaves the mode at black.
        tick(dialog, importItem::blackNulls, importItem::transparentNulls);
        *owner.nullValueMode = nullsBlack;
    }
}
