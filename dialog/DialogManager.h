// The module's side of the host's dialog manager: one reference per suite,
// acquired on first use and handed back when the dialog ends, and the few
// calls that add meaning or ownership to the raw tables.
#pragma once

#include <cstdint>

#include "LumoSuites.h"
#include "SuiteRef.h"

// The Basic suite, basicSuite, is shared with the import handlers (SuiteRef.h).
extern Suite<LumoDialogSuite8> dialogSuite;
extern Suite<LumoItemSuite8> itemSuite;
extern Suite<LumoNotifierSuite1> notifierSuite;
extern Suite<LumoListSuite1> listSuite;
extern Suite<LumoEntrySuite2> entrySuite;
extern Suite<LumoTrackerSuite1> trackerSuite;
extern Suite<LumoDrawerSuite5> drawerSuite;
extern Suite<LumoImageSuite1> imageSuite;
// Their tables of the module's (SuiteRef.h), defined with them.
template <>
const LumoDialogSuite8 Suite<LumoDialogSuite8>::inHostState;
template <>
const LumoItemSuite8 Suite<LumoItemSuite8>::inHostState;
template <>
const LumoNotifierSuite1 Suite<LumoNotifierSuite1>::inHostState;
template <>
const LumoListSuite1 Suite<LumoListSuite1>::inHostState;
template <>
const LumoEntrySuite2 Suite<LumoEntrySuite2>::inHostState;
template <>
const LumoTrackerSuite1 Suite<LumoTrackerSuite1>::inHostState;
template <>
const LumoDrawerSuite5 Suite<LumoDrawerSuite5>::inHostState;
template <>
const LumoImageSuite1 Suite<LumoImageSuite1>::inHostState;

// Hands back the nine dialog suites: Basic, Dialog, Item, Notifier, List,
// Entry, Tracker, Drawer, Image.
void releaseDialogSuites();

// Raised by a group init that does not find one of its items; the dialog's
// init procedure answers missingItemError for it.
struct MissingDialogItem {
    int32_t number;
};
inline constexpr int32_t missingItemError = 0x5061726D;  // 'Parm'

// The item of that number; raises MissingDialogItem when the dialog has none.
LumoItem requireItem(LumoDialog dialog, int32_t number);

// Notify procedures act only when the user changed the item.
bool isUserChange(LumoNotifier notifier);

// The pixels of an image, accessible for as long as the object lives.
class PixelAccess {
public:
    explicit PixelAccess(LumoImage image) : image_(image), first_(imageSuite->beginPixelAccess(image)) {}
    ~PixelAccess() { imageSuite->endPixelAccess(image_); }
    PixelAccess(const PixelAccess&) = delete;
    PixelAccess& operator=(const PixelAccess&) = delete;

    // The first pixel of the top row, or null when the image gave none.
    uint8_t* first() const { return first_; }

private:
    LumoImage image_;
    uint8_t* first_;
};

// A drawer that draws into an image, for as long as the object lives.
class ImageDrawing {
public:
    explicit ImageDrawing(LumoImage image) : image_(image), drawer_(imageSuite->beginDrawing(image)) {}
    ~ImageDrawing() { imageSuite->endDrawing(image_); }
    ImageDrawing(const ImageDrawing&) = delete;
    ImageDrawing& operator=(const ImageDrawing&) = delete;

    LumoDrawer drawer() const { return drawer_; }

private:
    LumoImage image_;
    LumoDrawer drawer_;
};
