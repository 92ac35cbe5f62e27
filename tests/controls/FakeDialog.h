// A dialog manager for unit tests of the dialog's control groups: one
// dialog with the items of the import dialog, whose suites keep what the
// module sets on them and act as a dialog manager does where the module
// relies on it. Values are floats kept within the item's range; ticking a
// radio button unticks the others of its group; the program's changes of a
// check state or a list selection notify the item with the program-changed
// kind; a slider's default tracking moves it to the pointer and the
// tracked item is notified once the track procedure returns. It also
// answers the Basic suite and forwards every other suite to the broker
// that was current when it was made. Only one may exist at a time; while
// it does, it is the broker of the current call.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "LumoSuites.h"

struct LumoDialogRecord {};

struct LumoEntryRecord {
    std::string text;
    uint32_t userData = 0;
    bool selected = false;
};

struct LumoListRecord {
    std::vector<std::unique_ptr<LumoEntryRecord>> entries;
    LumoItem owner = nullptr;
};

struct LumoItemRecord {
    int32_t number = 0;
    LumoRect bounds = {};
    int32_t radioGroup = -1;  // items of one group share a number
    std::unique_ptr<LumoListRecord> list;

    float value = 0.0f;
    float minimum = -3.40282347e38f;
    float maximum = 3.40282347e38f;
    bool integerShown = false;
    bool textShown = false;  // the text given last shows, not the value
    std::string text;
    bool checked = false;
    bool enabled = true;
    bool shown = true;
    bool active = true;

    int32_t justify = -1;
    int32_t numberStyle = -1;
    int32_t numberUnits = -1;
    int32_t numberPrecision = -1;
    float smallIncrement = -1.0f;
    float largeIncrement = -1.0f;
    int32_t trackMask = 0;

    LumoDrawProc drawProc = nullptr;
    LumoTrackProc trackProc = nullptr;
    LumoNotifyProc notifyProc = nullptr;
    LumoFloatToTextProc floatToText = nullptr;
    LumoTextToFloatProc textToFloat = nullptr;

    int redrawRequests = 0;
    int defaultNotifications = 0;
};

struct LumoNotifierRecord {
    const char* kind;
};

struct LumoTrackerRecord {
    int32_t action;
    LumoPoint point;
};

struct LumoDrawerRecord {
    LumoRect bounds;
    std::vector<std::pair<LumoPoint, LumoPoint>> lines;
    int clears = 0;
};

struct LumoImageRecord {
    int32_t width;
    int32_t height;
    std::vector<uint8_t> pixels;
};

class FakeDialog {
public:
    FakeDialog();
    ~FakeDialog();
    FakeDialog(const FakeDialog&) = delete;
    FakeDialog& operator=(const FakeDialog&) = delete;

    LumoDialog dialog() { return &dialog_; }
    LumoItemRecord& item(int32_t number) { return *items_.at(number); }
    // The dialog then has no item of that number.
    void remove(int32_t number) { items_.erase(number); }

    // What the item shows: the text it was given, unless a value came
    // after it; else its number-to-text procedure's text of its value, or
    // the integer it was given.
    std::string shownText(int32_t number);
    std::vector<std::string> entryTexts(int32_t number);
    int32_t selectedIndex(int32_t number);

    // The user's actions, each followed by the user-changed notification.
    void choose(int32_t number, int32_t index);
    // A text the edit's text-to-number procedure refuses changes nothing
    // and notifies nobody; answers whether it was taken.
    bool type(int32_t number, const std::string& text);
    void click(int32_t number);
    void press(int32_t number, int32_t x);
    void drag(int32_t number, int32_t x);
    void release(int32_t number, int32_t x);
    // A notification of either kind without any change.
    void notify(int32_t number, const char* kind);
    // The item's draw procedure on a drawer of the item's size.
    LumoDrawerRecord draw(int32_t number);

    int liveImages() const { return liveImages_; }

    bool ended = false;
    int32_t endResult = 0;
    int yields = 0;

private:
    static FakeDialog& active();
    void setChecked(LumoItemRecord& item, bool checked, bool byProgram);
    void track(int32_t number, int32_t action, int32_t x);

    static BrokerError acquireSuite(const char* name, int32_t version, const void** table);
    static BrokerError releaseSuite(const char* name, int32_t version);

    static LumoItem getItem(LumoDialog dialog, int32_t number);
    static void setTitle(LumoDialog dialog, const char* title);
    static void setDefaultItem(LumoDialog dialog, int32_t number);
    static void endModal(LumoDialog dialog, int32_t result, LumoBoolean accepted);

    static void setDrawProc(LumoItem item, LumoDrawProc proc);
    static void setTrackProc(LumoItem item, LumoTrackProc proc);
    static LumoBoolean defaultTrack(LumoItem item, LumoTracker tracker);
    static void setTrackMask(LumoItem item, int32_t mask);
    static void setNotifyProc(LumoItem item, LumoNotifyProc proc);
    static void defaultNotify(LumoItem item, LumoNotifier notifier);
    static int32_t getItemNumber(LumoItem item);
    static LumoDialog getDialog(LumoItem item);
    static HWND getNativeWindow(LumoItem item);
    static LumoList getList(LumoItem item);
    static void setNumberStyle(LumoItem item, int32_t style);
    static void show(LumoItem item, LumoBoolean shown);
    static void enable(LumoItem item, LumoBoolean enabled);
    static void setActive(LumoItem item, LumoBoolean active);
    static void getBounds(LumoItem item, LumoRect* bounds);
    static void invalidate(LumoItem item);
    static void update(LumoItem item);
    static void setText(LumoItem item, const char* text);
    static void setJustify(LumoItem item, int32_t justify);
    static void setNumberUnits(LumoItem item, int32_t units);
    static void setNumberPrecision(LumoItem item, int32_t precision);
    static void setCheckedByProgram(LumoItem item, LumoBoolean checked);
    static LumoBoolean isChecked(LumoItem item);
    static void setIntValue(LumoItem item, int32_t value);
    static void setFloatValue(LumoItem item, float value);
    static float getFloatValue(LumoItem item);
    static void setMinFloatValue(LumoItem item, float minimum);
    static void setMaxFloatValue(LumoItem item, float maximum);
    static void setSmallIncrement(LumoItem item, float step);
    static void setLargeIncrement(LumoItem item, float step);
    static void setFloatToTextProc(LumoItem item, LumoFloatToTextProc proc);
    static void setTextToFloatProc(LumoItem item, LumoTextToFloatProc proc);

    static LumoBoolean isNotifierType(LumoNotifier notifier, const char* kind);
    static void getPoint(LumoTracker tracker, LumoPoint* point);
    static int32_t getAction(LumoTracker tracker);

    static void getDrawerBounds(LumoDrawer drawer, LumoRect* bounds);
    static void setRgbColor(LumoDrawer drawer, const LumoRgbColor* color);
    static void setColor(LumoDrawer drawer, int32_t code);
    static void setDrawMode(LumoDrawer drawer, int32_t mode);
    static void drawLine(LumoDrawer drawer, const LumoPoint* from, const LumoPoint* to);
    static void fillRect(LumoDrawer drawer, const LumoRect* rect);
    static void clearRect(LumoDrawer drawer, const LumoRect* rect);
    static void drawImage(LumoDrawer drawer, LumoImage image, const LumoPoint* at);

    static LumoImage createImage(int32_t width, int32_t height);
    static void destroyImage(LumoImage image);
    static int32_t imageWidth(LumoImage image);
    static int32_t imageHeight(LumoImage image);
    static int32_t imageRowBytes(LumoImage image);
    static uint8_t* beginPixelAccess(LumoImage image);
    static void endPixelAccess(LumoImage image);
    static LumoDrawer beginDrawing(LumoImage image);
    static void endDrawing(LumoImage image);

    static LumoEntry insertEntry(LumoList list, int32_t index);
    static void removeEntry(LumoList list, int32_t index);
    static LumoEntry getActiveEntry(LumoList list);
    static int32_t countEntries(LumoList list);
    static int32_t getIndex(LumoEntry entry);
    static void setUserData(LumoEntry entry, uint32_t value);
    static uint32_t getUserData(LumoEntry entry);
    static void select(LumoEntry entry, LumoBoolean selected);
    static void setEntryText(LumoEntry entry, const char* text);

    static BrokerError errorAlert(const char* message);
    static void numberToText(float value, char* text, int32_t maxLength, int32_t maxDecimals, uint8_t trimZeros,
                             uint8_t percent);
    static void yieldToHost(int32_t a, int32_t b, int32_t c);

    static FakeDialog* active_;

    SuiteBroker broker_{};
    SuiteBroker* next_;
    LumoDialogRecord dialog_;
    std::map<int32_t, std::unique_ptr<LumoItemRecord>> items_;
    LumoItemRecord* changedByTracking_ = nullptr;
    LumoDrawerRecord imageDrawer_{};
    int liveImages_ = 0;
};
