#include "ImageSelector.h"

#include <algorithm>
#include <cstdio>

#include "DialogBarrier.h"
#include "DialogManager.h"
#include "DialogState.h"
#include "HostProtocol.h"
#include "ImageHost.h"
#include "ModuleDialogs.h"
#include "UpdateChain.h"

namespace {

constexpr int32_t planeBits = 16;
constexpr uint32_t planeMask = 0xFFFF;
constexpr int32_t largestListedPlane = 0xFFFF;
constexpr int32_t listedImages = 0x10000;

// Any result but OK ends the import.
constexpr int32_t failedLoadResult = 2;

std::string entryText(int32_t index, int32_t plane)
{
    char text[48];
    std::snprintf(text, sizeof text, "Image %d, Plane %d", static_cast<int>(index + 1), static_cast<int>(plane));
    return text;
}

// Loads the chosen plane, or keeps why it could not be had as the result the
// import ends with: -30501, or the code a raised import failure carries
// (-108 for a refused block). Nothing is raised, since an exception cannot
// travel through the dialog manager's frames; the caller ends the modal run
// instead. A failed read leaves the image's CFITSIO status set, on which
// every later CFITSIO call would fail, and may have overwritten part of the
// plane block; so a failed image is not read again, and the import ends
// with the object.
bool loadChosenPlane(const ImportSubject& subject, int32_t index, int32_t plane)
{
    FitsImage& image = *subject.image;
    try {
        if (image.lastStatus() == 0 && image.loadPlane(index, plane) == 0)
            return true;
    } catch (const ImportFailure& failure) {
        dialogState::endingResult = failure.result;
        return false;
    } catch (...) {
    }
    dialogState::endingResult = resultFileUnreadable;
    return false;
}

void onImagePlaneChanged(LumoItem item, LumoNotifier notifier)
{
    using namespace dialogState;
    LumoEntry entry = listSuite->getActiveEntry(itemSuite->getList(item));
    LumoDialog dialog = itemSuite->getDialog(item);
    if (!isUserChange(notifier))
        return;
    itemSuite->defaultNotify(item, notifier);
    if (entry == nullptr)
        return;

    int32_t index = 0;
    int32_t plane = 0;
    decodePlaneEntry(entrySuite->getUserData(entry), index, plane);
    FitsImage& image = *subject.image;
    if (index == image.loadedImageIndex() && plane == image.loadedPlaneNumber())
        return;

    const DialogChange change = index != image.loadedImageIndex() ? DialogChange::image : DialogChange::plane;
    // Loading sets the depth from the new plane's type; the Channels
    // radios, which the user may have changed, decide it while the dialog runs.
    const int32_t depth = image.outputDepth;
    if (!loadChosenPlane(subject, index, plane)) {
        dialogSuite->endModal(dialog, failedLoadResult, 0);
        return;
    }
    image.outputDepth = depth;
    runUpdateChain(dialog, change);
}

}  // namespace

uint32_t planeEntryValue(int32_t index, int32_t plane)
{
    return static_cast<uint32_t>(index) << planeBits | static_cast<uint32_t>(plane);
}

void decodePlaneEntry(uint32_t value, int32_t& index, int32_t& plane)
{
    index = static_cast<int32_t>(value >> planeBits);
    plane = static_cast<int32_t>(value & planeMask);
}

std::vector<PlaneEntry> planeEntries(const FitsImage& image)
{
    std::vector<PlaneEntry> entries;
    const int32_t images = std::min(image.imageCount(), listedImages);
    for (int32_t index = 0; index < images; ++index) {
        ImageEntry described;
        image.getImageEntry(index, described);
        const int32_t planes = std::min(described.planes, largestListedPlane);
        for (int32_t plane = 1; plane <= planes; ++plane)
            entries.push_back({entryText(index, plane), planeEntryValue(index, plane)});
    }
    return entries;
}

void initImagePlaneList(LumoDialog dialog)
{
    LumoItem item = requireItem(dialog, importItem::planeList);
    LumoList list = itemSuite->getList(item);
    if (list == nullptr)
        throw MissingDialogItem{importItem::planeList};
    for (int32_t index = listSuite->countEntries(list) - 1; index >= 0; --index)
        listSuite->removeEntry(list, index);

    bool first = true;
    for (const PlaneEntry& planeEntry : planeEntries(*dialogState::subject.image)) {
        LumoEntry entry = listSuite->insertEntry(list, -1);
        if (entry == nullptr)
            throw MissingDialogItem{importItem::planeList};
        entrySuite->setText(entry, planeEntry.text.c_str());
        entrySuite->setUserData(entry, planeEntry.value);
        if (first)
            entrySuite->select(entry, 1);
        first = false;
    }
    itemSuite->setNotifyProc(item, guarded<&onImagePlaneChanged>);
}
