// The host's dialog manager as the module reaches it: the function tables
// of its suites, the handles they pass around and the procedures the module
// hands over. Each table keeps the host's slot positions; slots the module
// never calls are reserved, and the positions are checked below. The Basic
// suite, which the module also uses outside dialogs, is in HostSuites.h.
//
// Coordinates are pixels, x to the right and y downwards. A rectangle's
// right and bottom lie just outside it, so its size is right - left by
// bottom - top. A dialog's bounds are its client area on the screen; an
// item's bounds are in that client area; a drawer draws in its own
// coordinates, (0, 0) at the top-left corner of its item or image, and is
// clipped to it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "HostSuites.h"
#include "NativeWindow.h"

extern "C" {

typedef uint8_t LumoBoolean;  // 0 false, anything else true

// Opaque to the module; the dialog manager defines them.
struct LumoDialogRecord;
struct LumoItemRecord;
struct LumoNotifierRecord;
struct LumoTrackerRecord;
struct LumoDrawerRecord;
struct LumoImageRecord;
struct LumoListRecord;
struct LumoEntryRecord;
typedef LumoDialogRecord* LumoDialog;
typedef LumoItemRecord* LumoItem;
typedef LumoNotifierRecord* LumoNotifier;
typedef LumoTrackerRecord* LumoTracker;
typedef LumoDrawerRecord* LumoDrawer;
typedef LumoImageRecord* LumoImage;
typedef LumoListRecord* LumoList;
typedef LumoEntryRecord* LumoEntry;

struct LumoRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

struct LumoPoint {
    int32_t x;
    int32_t y;
};

// 0 is none, 0xFFFF full intensity.
struct LumoRgbColor {
    uint16_t red;
    uint16_t green;
    uint16_t blue;
};

// Procedures the module hands to the dialog manager.
// Answers 0, or an error code that ends the modal run without OK.
typedef int32_t (*LumoInitProc)(LumoDialog dialog);
typedef void (*LumoNotifyProc)(LumoItem item, LumoNotifier notifier);
typedef void (*LumoDrawProc)(LumoItem item, LumoDrawer drawer);
// Answers true when it handled the event; otherwise the manager tracks by default.
typedef LumoBoolean (*LumoTrackProc)(LumoItem item, LumoTracker tracker);
// Writes a zero-terminated text of at most lumoNumberTextCapacity bytes.
typedef LumoBoolean (*LumoFloatToTextProc)(LumoItem item, float value, char* text);
// Answers false to refuse the text; the item then keeps its value.
typedef LumoBoolean (*LumoTextToFloatProc)(LumoItem item, const char* text, float* value);

typedef void (*LumoReservedProc)(void);

struct LumoDialogSuite8 {
    LumoReservedProc reserved0;
    // Shows the dialog of the module's resource and runs it until it ends;
    // answers the result given to endModal, or -1 when the dialog could not
    // be shown or its init procedure failed. The last two arguments are 0.
    int32_t (*runModal)(void* pluginRef, const char* name, int32_t resourceId, int32_t style,
                        LumoInitProc init, int32_t reservedFlags, void* reservedData);
    LumoReservedProc reserved2[37];
    void (*setBounds)(LumoDialog dialog, const LumoRect* bounds);
    void (*getBounds)(LumoDialog dialog, LumoRect* bounds);
    LumoReservedProc reserved41[13];
    void (*setTitle)(LumoDialog dialog, const char* title);
    LumoReservedProc reserved55[17];
    // Null when the dialog has no item of that number.
    LumoItem (*getItem)(LumoDialog dialog, int32_t number);
    LumoReservedProc reserved73[4];
    // The item that Return (default) or Escape (cancel) stands for; 0 none.
    void (*setDefaultItem)(LumoDialog dialog, int32_t number);
    LumoReservedProc reserved78;
    void (*setCancelItem)(LumoDialog dialog, int32_t number);
    LumoReservedProc reserved80;
    // Ends the modal run once the current call returns.
    void (*endModal)(LumoDialog dialog, int32_t result, LumoBoolean accepted);
};

struct LumoItemSuite8 {
    LumoReservedProc reserved0[2];
    void (*setDrawProc)(LumoItem item, LumoDrawProc proc);
    LumoReservedProc reserved3;
    void (*defaultDraw)(LumoItem item, LumoDrawer drawer);
    void (*setTrackProc)(LumoItem item, LumoTrackProc proc);
    LumoReservedProc reserved6;
    LumoBoolean (*defaultTrack)(LumoItem item, LumoTracker tracker);
    // Which tracker actions reach the track procedure (lumoTrackMask...).
    void (*setTrackMask)(LumoItem item, int32_t mask);
    LumoReservedProc reserved9;
    void (*setNotifyProc)(LumoItem item, LumoNotifyProc proc);
    LumoReservedProc reserved11;
    void (*defaultNotify)(LumoItem item, LumoNotifier notifier);
    LumoReservedProc reserved13[9];
    int32_t (*getItemNumber)(LumoItem item);
    LumoDialog (*getDialog)(LumoItem item);
    // Null where items have no native window.
    HWND (*getNativeWindow)(LumoItem item);
    // The entry list of a drop-down list; null for other items.
    LumoList (*getList)(LumoItem item);
    LumoReservedProc reserved26[5];
    void (*setNumberStyle)(LumoItem item, int32_t style);
    LumoReservedProc reserved32;
    void (*show)(LumoItem item, LumoBoolean shown);
    LumoReservedProc reserved34;
    void (*enable)(LumoItem item, LumoBoolean enabled);
    LumoReservedProc reserved36;
    void (*setActive)(LumoItem item, LumoBoolean active);
    LumoReservedProc reserved38[5];
    void (*setBounds)(LumoItem item, const LumoRect* bounds);
    void (*getBounds)(LumoItem item, LumoRect* bounds);
    LumoReservedProc reserved45[7];
    // Redraw at the next chance, or before this call returns.
    void (*invalidate)(LumoItem item);
    LumoReservedProc reserved53;
    void (*update)(LumoItem item);
    LumoReservedProc reserved55[20];
    void (*setText)(LumoItem item, const char* text);
    LumoReservedProc reserved76[10];
    void (*setJustify)(LumoItem item, int32_t justify);  // lumoJustify...
    LumoReservedProc reserved87;
    void (*setNumberUnits)(LumoItem item, int32_t units);
    LumoReservedProc reserved89;
    void (*setNumberPrecision)(LumoItem item, int32_t precision);
    LumoReservedProc reserved91;
    void (*setChecked)(LumoItem item, LumoBoolean checked);
    LumoBoolean (*isChecked)(LumoItem item);
    // Values are kept as floats within the item's minimum and maximum.
    void (*setIntValue)(LumoItem item, int32_t value);
    LumoReservedProc reserved95[3];
    void (*setFloatValue)(LumoItem item, float value);
    float (*getFloatValue)(LumoItem item);
    LumoReservedProc reserved100[6];
    void (*setMinFloatValue)(LumoItem item, float minimum);
    LumoReservedProc reserved107[3];
    void (*setMaxFloatValue)(LumoItem item, float maximum);
    LumoReservedProc reserved111;
    void (*setSmallIncrement)(LumoItem item, float step);
    LumoReservedProc reserved113;
    void (*setLargeIncrement)(LumoItem item, float step);
    LumoReservedProc reserved115[5];
    void (*setFloatToTextProc)(LumoItem item, LumoFloatToTextProc proc);
    LumoReservedProc reserved121[3];
    void (*setTextToFloatProc)(LumoItem item, LumoTextToFloatProc proc);
};

struct LumoNotifierSuite1 {
    LumoReservedProc reserved0[2];
    LumoBoolean (*isNotifierType)(LumoNotifier notifier, const char* kind);
};

struct LumoTrackerSuite1 {
    // In the pixels of the tracked item.
    void (*getPoint)(LumoTracker tracker, LumoPoint* point);
    int32_t (*getAction)(LumoTracker tracker);  // lumoTrack...
};

struct LumoDrawerSuite5 {
    LumoReservedProc reserved0[2];
    // The drawer's whole area: {0, 0, width, height}.
    void (*getBounds)(LumoDrawer drawer, LumoRect* bounds);
    LumoReservedProc reserved3[12];
    void (*setRgbColor)(LumoDrawer drawer, const LumoRgbColor* color);
    LumoReservedProc reserved16;
    void (*setColor)(LumoDrawer drawer, int32_t code);  // lumoColor...
    LumoReservedProc reserved18[3];
    void (*setDrawMode)(LumoDrawer drawer, int32_t mode);  // lumoDrawMode...
    // Both end points are drawn.
    void (*drawLine)(LumoDrawer drawer, const LumoPoint* from, const LumoPoint* to);
    LumoReservedProc reserved23[3];
    void (*fillRect)(LumoDrawer drawer, const LumoRect* rect);
    // Fills with the background colour of the drawer's item.
    void (*clearRect)(LumoDrawer drawer, const LumoRect* rect);
    LumoReservedProc reserved28[19];
    // The point is the top-left corner of the text.
    void (*drawText)(LumoDrawer drawer, const char* text, const LumoPoint* at);
    LumoReservedProc reserved48[13];
    // The point is where the image's top-left corner goes.
    void (*drawImage)(LumoDrawer drawer, LumoImage image, const LumoPoint* at);
};

// Images hold 32-bit pixels, rows top-down and getRowBytes apart (rows may
// be padded); each pixel is the bytes blue, green, red and alpha.
struct LumoImageSuite1 {
    // Null when the image cannot be had, as for want of memory.
    LumoImage (*create)(int32_t width, int32_t height);
    void (*destroy)(LumoImage image);
    int32_t (*getWidth)(LumoImage image);
    int32_t (*getHeight)(LumoImage image);
    int32_t (*getRowBytes)(LumoImage image);
    LumoReservedProc reserved5;
    // The first pixel of the top row; valid until endPixelAccess.
    uint8_t* (*beginPixelAccess)(LumoImage image);
    void (*endPixelAccess)(LumoImage image);
    LumoDrawer (*beginDrawing)(LumoImage image);
    void (*endDrawing)(LumoImage image);
    LumoReservedProc reserved10[5];
    // An off-screen image to compose an item's picture in before it is
    // shown; null when it cannot be had.
    LumoImage (*createCanvas)(int32_t width, int32_t height);
};

struct LumoListSuite1 {
    LumoReservedProc reserved0[21];
    // index -1 appends; answers null when no entry can be made.
    LumoEntry (*insertEntry)(LumoList list, int32_t index);
    void (*removeEntry)(LumoList list, int32_t index);
    LumoReservedProc reserved23[4];
    // The selected entry, or null.
    LumoEntry (*getActiveEntry)(LumoList list);
    LumoReservedProc reserved28;
    int32_t (*countEntries)(LumoList list);
};

struct LumoEntrySuite2 {
    LumoReservedProc reserved0[6];
    int32_t (*getIndex)(LumoEntry entry);
    LumoReservedProc reserved7[3];
    void (*setUserData)(LumoEntry entry, uint32_t value);
    uint32_t (*getUserData)(LumoEntry entry);
    // Selecting an entry deselects the others of its list.
    void (*select)(LumoEntry entry, LumoBoolean selected);
    LumoReservedProc reserved13[26];
    void (*setText)(LumoEntry entry, const char* text);
};

}  // extern "C"

inline constexpr char lumoDialogSuiteName[] = "Lumo Dialog Suite";
inline constexpr int32_t lumoDialogSuiteVersion = 8;
inline constexpr char lumoItemSuiteName[] = "Lumo Item Suite";
inline constexpr int32_t lumoItemSuiteVersion = 8;
inline constexpr char lumoNotifierSuiteName[] = "Lumo Notifier Suite";
inline constexpr int32_t lumoNotifierSuiteVersion = 1;
inline constexpr char lumoListSuiteName[] = "Lumo List Suite";
inline constexpr int32_t lumoListSuiteVersion = 1;
inline constexpr char lumoEntrySuiteName[] = "Lumo Entry Suite";
inline constexpr int32_t lumoEntrySuiteVersion = 2;
inline constexpr char lumoTrackerSuiteName[] = "Lumo Tracker Suite";
inline constexpr int32_t lumoTrackerSuiteVersion = 1;
inline constexpr char lumoDrawerSuiteName[] = "Lumo Drawer Suite";
inline constexpr int32_t lumoDrawerSuiteVersion = 5;
inline constexpr char lumoImageSuiteName[] = "Lumo Image Suite";
inline constexpr int32_t lumoImageSuiteVersion = 1;

// Notifier kinds: the user changed the item, or the program changed a check
// state or a list selection after the item got its notify procedure.
inline constexpr char lumoUserChangedNotifier[] = "Lumo User Changed Notifier";
inline constexpr char lumoProgramChangedNotifier[] = "Lumo Program Changed Notifier";

// Tracker actions. Moved is the pointer moving with no button down.
inline constexpr int32_t lumoTrackPressed = 2;
inline constexpr int32_t lumoTrackDragged = 1;
inline constexpr int32_t lumoTrackReleased = -2;
inline constexpr int32_t lumoTrackMoved = 0;

// Track masks; without setTrackMask an item's track procedure gets the
// button actions only.
inline constexpr int32_t lumoTrackMaskPressed = 0x1;
inline constexpr int32_t lumoTrackMaskDragged = 0x2;
inline constexpr int32_t lumoTrackMaskReleased = 0x4;
inline constexpr int32_t lumoTrackMaskMoved = 0x8;
inline constexpr int32_t lumoTrackMaskAll = -1;

inline constexpr int32_t lumoJustifyLeft = 0;
inline constexpr int32_t lumoJustifyCenter = 1;
inline constexpr int32_t lumoJustifyRight = 2;

// The dialog manager's colour codes.
inline constexpr int32_t lumoColorBlack = 0;
inline constexpr int32_t lumoColorWhite = 1;
inline constexpr int32_t lumoColorHighlight = 2;
inline constexpr int32_t lumoColorHighlightText = 3;
inline constexpr int32_t lumoColorLight = 4;
inline constexpr int32_t lumoColorFace = 5;
inline constexpr int32_t lumoColorShadow = 6;
inline constexpr int32_t lumoColorDarkShadow = 7;

inline constexpr int32_t lumoDrawModeNormal = 0;

// Size of the text buffer a float-to-text procedure writes into, terminator included.
inline constexpr size_t lumoNumberTextCapacity = 256;

#define LUMO_CHECK_SLOT(suite, member, slot) \
    static_assert(offsetof(suite, member) == (slot) * sizeof(LumoReservedProc), #suite " slot " #slot)

LUMO_CHECK_SLOT(LumoDialogSuite8, runModal, 1);
LUMO_CHECK_SLOT(LumoDialogSuite8, setBounds, 39);
LUMO_CHECK_SLOT(LumoDialogSuite8, getBounds, 40);
LUMO_CHECK_SLOT(LumoDialogSuite8, setTitle, 54);
LUMO_CHECK_SLOT(LumoDialogSuite8, getItem, 72);
LUMO_CHECK_SLOT(LumoDialogSuite8, setDefaultItem, 77);
LUMO_CHECK_SLOT(LumoDialogSuite8, setCancelItem, 79);
LUMO_CHECK_SLOT(LumoDialogSuite8, endModal, 81);

LUMO_CHECK_SLOT(LumoItemSuite8, setDrawProc, 2);
LUMO_CHECK_SLOT(LumoItemSuite8, defaultDraw, 4);
LUMO_CHECK_SLOT(LumoItemSuite8, setTrackProc, 5);
LUMO_CHECK_SLOT(LumoItemSuite8, defaultTrack, 7);
LUMO_CHECK_SLOT(LumoItemSuite8, setTrackMask, 8);
LUMO_CHECK_SLOT(LumoItemSuite8, setNotifyProc, 10);
LUMO_CHECK_SLOT(LumoItemSuite8, defaultNotify, 12);
LUMO_CHECK_SLOT(LumoItemSuite8, getItemNumber, 22);
LUMO_CHECK_SLOT(LumoItemSuite8, getDialog, 23);
LUMO_CHECK_SLOT(LumoItemSuite8, getNativeWindow, 24);
LUMO_CHECK_SLOT(LumoItemSuite8, getList, 25);
LUMO_CHECK_SLOT(LumoItemSuite8, setNumberStyle, 31);
LUMO_CHECK_SLOT(LumoItemSuite8, show, 33);
LUMO_CHECK_SLOT(LumoItemSuite8, enable, 35);
LUMO_CHECK_SLOT(LumoItemSuite8, setActive, 37);
LUMO_CHECK_SLOT(LumoItemSuite8, setBounds, 43);
LUMO_CHECK_SLOT(LumoItemSuite8, getBounds, 44);
LUMO_CHECK_SLOT(LumoItemSuite8, invalidate, 52);
LUMO_CHECK_SLOT(LumoItemSuite8, update, 54);
LUMO_CHECK_SLOT(LumoItemSuite8, setText, 75);
LUMO_CHECK_SLOT(LumoItemSuite8, setJustify, 86);
LUMO_CHECK_SLOT(LumoItemSuite8, setNumberUnits, 88);
LUMO_CHECK_SLOT(LumoItemSuite8, setNumberPrecision, 90);
LUMO_CHECK_SLOT(LumoItemSuite8, setChecked, 92);
LUMO_CHECK_SLOT(LumoItemSuite8, isChecked, 93);
LUMO_CHECK_SLOT(LumoItemSuite8, setIntValue, 94);
LUMO_CHECK_SLOT(LumoItemSuite8, setFloatValue, 98);
LUMO_CHECK_SLOT(LumoItemSuite8, getFloatValue, 99);
LUMO_CHECK_SLOT(LumoItemSuite8, setMinFloatValue, 106);
LUMO_CHECK_SLOT(LumoItemSuite8, setMaxFloatValue, 110);
LUMO_CHECK_SLOT(LumoItemSuite8, setSmallIncrement, 112);
LUMO_CHECK_SLOT(LumoItemSuite8, setLargeIncrement, 114);
LUMO_CHECK_SLOT(LumoItemSuite8, setFloatToTextProc, 120);
LUMO_CHECK_SLOT(LumoItemSuite8, setTextToFloatProc, 124);

LUMO_CHECK_SLOT(LumoNotifierSuite1, isNotifierType, 2);

LUMO_CHECK_SLOT(LumoTrackerSuite1, getPoint, 0);
LUMO_CHECK_SLOT(LumoTrackerSuite1, getAction, 1);

LUMO_CHECK_SLOT(LumoDrawerSuite5, getBounds, 2);
LUMO_CHECK_SLOT(LumoDrawerSuite5, setRgbColor, 15);
LUMO_CHECK_SLOT(LumoDrawerSuite5, setColor, 17);
LUMO_CHECK_SLOT(LumoDrawerSuite5, setDrawMode, 21);
LUMO_CHECK_SLOT(LumoDrawerSuite5, drawLine, 22);
LUMO_CHECK_SLOT(LumoDrawerSuite5, fillRect, 26);
LUMO_CHECK_SLOT(LumoDrawerSuite5, clearRect, 27);
LUMO_CHECK_SLOT(LumoDrawerSuite5, drawText, 47);
LUMO_CHECK_SLOT(LumoDrawerSuite5, drawImage, 61);

LUMO_CHECK_SLOT(LumoImageSuite1, create, 0);
LUMO_CHECK_SLOT(LumoImageSuite1, destroy, 1);
LUMO_CHECK_SLOT(LumoImageSuite1, getWidth, 2);
LUMO_CHECK_SLOT(LumoImageSuite1, getHeight, 3);
LUMO_CHECK_SLOT(LumoImageSuite1, getRowBytes, 4);
LUMO_CHECK_SLOT(LumoImageSuite1, beginPixelAccess, 6);
LUMO_CHECK_SLOT(LumoImageSuite1, endPixelAccess, 7);
LUMO_CHECK_SLOT(LumoImageSuite1, beginDrawing, 8);
LUMO_CHECK_SLOT(LumoImageSuite1, endDrawing, 9);
LUMO_CHECK_SLOT(LumoImageSuite1, createCanvas, 15);

LUMO_CHECK_SLOT(LumoListSuite1, insertEntry, 21);
LUMO_CHECK_SLOT(LumoListSuite1, removeEntry, 22);
LUMO_CHECK_SLOT(LumoListSuite1, getActiveEntry, 27);
LUMO_CHECK_SLOT(LumoListSuite1, countEntries, 29);

LUMO_CHECK_SLOT(LumoEntrySuite2, getIndex, 6);
LUMO_CHECK_SLOT(LumoEntrySuite2, setUserData, 10);
LUMO_CHECK_SLOT(LumoEntrySuite2, getUserData, 11);
LUMO_CHECK_SLOT(LumoEntrySuite2, select, 12);
LUMO_CHECK_SLOT(LumoEntrySuite2, setText, 39);

LUMO_CHECK_SLOT(LumoBasicSuite8, errorAlert, 3);
LUMO_CHECK_SLOT(LumoBasicSuite8, numberToText, 14);
LUMO_CHECK_SLOT(LumoBasicSuite8, yieldToHost, 29);

#undef LUMO_CHECK_SLOT
