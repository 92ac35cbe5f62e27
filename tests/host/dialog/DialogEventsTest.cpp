// What a user's actions and the module's changes set off in a running
// dialog: radio groups, notifications of both kinds, the end of the modal
// run, pointer tracking and lists.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "DialogTemplates.h"
#include "ModuleResourceArchive.h"
#include "UserAction.h"

namespace {

using EventTest = DialogFixture;

// What the callbacks saw, in the order of the calls. The callbacks are plain functions that get
// just an item and a notifier or tracker, so they share this list with the tests, which compare it
// whole: an event too many fails like a missing one.
std::vector<std::string> events;

// Asks through the suite table, the way a module would, so the handle passed to the callback is
// tested as well.
std::string numberOf(LumoItem item)
{
    return std::to_string(lumoItemSuiteTable.getItemNumber(item));
}

// Adds a line such as "56 user" or "56 program". A notifier must be of exactly one of the two
// kinds; if it is both or neither, the assertion fails and no line is added. It does not call the
// default notification, so an item with this callback loses its default effect.
void recordNotification(LumoItem item, LumoNotifier notifier)
{
    bool byUser = lumoNotifierSuiteTable.isNotifierType(notifier, lumoUserChangedNotifier) != 0;
    bool byProgram = lumoNotifierSuiteTable.isNotifierType(notifier, lumoProgramChangedNotifier) != 0;
    ASSERT_NE(byUser, byProgram);
    events.push_back(numberOf(item) + (byUser ? " user" : " program"));
}

void expectActionError(ModalDialog& dialog, const std::string& line, const std::string& message)
{
    try {
        DialogFixture::act(dialog, line);
        ADD_FAILURE() << line << " did not fail";
    } catch (const ActionError& error) {
        EXPECT_EQ(error.what(), "test:1: " + message) << line;
    }
}

class EventFixture : public EventTest {
protected:
    // The list is a global and outlives a test, so the events of the one before must go.
    void SetUp() override { events.clear(); }
};

TEST_F(EventFixture, RadioButtonsAreExclusiveWithinTheirGroup)
{
    run(importDialogId, [](ModalDialog& dialog) {
        // Reads the state back through the suite on each call, so it shows the effect of the
        // changes made since the last one.
        auto checked = [&](int32_t number) { return lumoItemSuiteTable.isChecked(item(dialog, number)) != 0; };
        lumoItemSuiteTable.setChecked(item(dialog, 41), 1);
        lumoItemSuiteTable.setChecked(item(dialog, 53), 1);
        lumoItemSuiteTable.setChecked(item(dialog, 42), 1);
        EXPECT_FALSE(checked(41));
        EXPECT_TRUE(checked(42));
        EXPECT_TRUE(checked(53)) << "another group";

        // The program's changes notify with the program kind, every item that changed.
        lumoItemSuiteTable.setNotifyProc(item(dialog, 56), recordNotification);
        lumoItemSuiteTable.setNotifyProc(item(dialog, 57), recordNotification);
        lumoItemSuiteTable.setChecked(item(dialog, 56), 1);
        lumoItemSuiteTable.setChecked(item(dialog, 57), 1);
        lumoItemSuiteTable.setChecked(item(dialog, 57), 1);
        // Ticking 57 unticks 56, and the newly ticked button is reported first. The repeated call
        // for 57 changes nothing and adds no event.
        EXPECT_EQ(events, (std::vector<std::string>{"56 program", "57 program", "56 program"}));

        // A user's click notifies the clicked one only, also when it was ticked already.
        events.clear();
        // Two events for three actions: a click on a ticked button still counts as a click, but
        // "check" on one that is ticked already does nothing. The unticking of 57 is not reported,
        // unlike the same change made by the program.
        act(dialog, "click 56\nclick 56\ncheck 56");
        EXPECT_TRUE(checked(56));
        EXPECT_FALSE(checked(57));
        EXPECT_EQ(events, (std::vector<std::string>{"56 user", "56 user"}));
        expectActionError(dialog, "uncheck 56", "radio button 56 is unticked by choosing another one");
    });
}

TEST_F(EventFixture, UserActionsAndProgramChangesNotifyWithTheirKinds)
{
    run(importDialogId, [](ModalDialog& dialog) {
        for (int32_t number : {13, 15, 25, 39, 47})
            lumoItemSuiteTable.setNotifyProc(item(dialog, number), recordNotification);
        // An index of -1 adds at the end, so "first" gets index 0 and the entry without text index
        // 1.
        LumoList list = lumoItemSuiteTable.getList(item(dialog, 15));
        LumoEntry first = lumoListSuiteTable.insertEntry(list, -1);
        lumoEntrySuiteTable.setText(first, "first");
        lumoListSuiteTable.insertEntry(list, -1);

        // The second call finds the box ticked and notifies nobody, so the list below has a single
        // "47 program".
        lumoItemSuiteTable.setChecked(item(dialog, 47), 1);
        lumoItemSuiteTable.setChecked(item(dialog, 47), 1);
        lumoEntrySuiteTable.select(first, 1);
        // Values set by the program notify nobody.
        lumoItemSuiteTable.setFloatValue(item(dialog, 13), 3.0f);
        lumoItemSuiteTable.setFloatValue(item(dialog, 39), 3.0f);
        // A bare number chooses by index and a quoted text by the entry's text, so the selection
        // goes to entry 1 and back to entry 0. The click unticks box 47, which the program had
        // ticked.
        act(dialog, "click 47\nchoose 15 1\nchoose 15 \"first\"\ntype 39 \"2\"\nclick 25");

        EXPECT_EQ(events, (std::vector<std::string>{"47 program", "15 program", "47 user", "15 user", "15 user",
                                                    "39 user", "25 user"}));
        EXPECT_FALSE(lumoItemSuiteTable.isChecked(item(dialog, 47)));
        EXPECT_EQ(lumoEntrySuiteTable.getIndex(lumoListSuiteTable.getActiveEntry(list)), 0);
    });
}

// Calls the default notification first, so that it is counted as for an item without a callback,
// and then ends the run with its own result, 7, marked as accepted by the last argument.
void endWithSeven(LumoItem item, LumoNotifier notifier)
{
    lumoItemSuiteTable.defaultNotify(item, notifier);
    lumoDialogSuiteTable.endModal(lumoItemSuiteTable.getDialog(item), 7, 1);
}

// One way to end the import dialog: the buttons' roles, the script played and what the run must
// then report. The result and the acceptance are separate, since a cancelled run also has a
// nonzero result, 2.
struct EndingCase {
    const char* actions;
    int32_t defaultItem, cancelItem;  // -1: as the resource has them
    bool notifier;                    // item 1 ends the run with 7 itself
    int32_t result;
    bool accepted;
};

class EndingTest : public DialogFixture, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(EndingTest, ModalResult)
{
    const EndingCase& c = GetParam();
    int32_t result = run(importDialogId, [&](ModalDialog& dialog) {
        // 0 is passed on and leaves the dialog without such an item, so in those cases "ok" and
        // "cancel" no longer end the run by themselves. Just -1 means that the setter is not
        // called.
        if (c.defaultItem >= 0)
            lumoDialogSuiteTable.setDefaultItem(&dialog, c.defaultItem);
        if (c.cancelItem >= 0)
            lumoDialogSuiteTable.setCancelItem(&dialog, c.cancelItem);
        if (c.notifier)
            lumoItemSuiteTable.setNotifyProc(item(dialog, 1), endWithSeven);
        act(dialog, c.actions);
        // Item 1 gets its default notification once whether or not that ends the run, also when
        // endWithSeven passes it on. The std::string makes this a comparison of texts; two char
        // pointers would be compared by address.
        EXPECT_EQ(dialog.item(1).defaultNotifications, c.notifier || c.actions == std::string("ok") ? 1 : 0);
    });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(dialogs.runs.back().accepted, c.accepted);
}

// Without the test ending it, a dialog left open ends with 0.
INSTANTIATE_TEST_SUITE_P(Dialog, EndingTest,
                         ::testing::Values(EndingCase{"ok", -1, -1, false, 1, true},
                                           EndingCase{"cancel", -1, -1, false, 2, false},
                                           EndingCase{"ok", 0, 0, false, 0, false},
                                           EndingCase{"cancel", 0, 0, false, 0, false},
                                           EndingCase{"ok", 0, 0, true, 7, true},
                                           EndingCase{"click 25", -1, -1, false, 0, false}));

TEST_F(EventFixture, ClosingTheWindowClicksCancelOrEndsAsCancelWould)
{
    // Acts as the user closing the window. The runs below show three outcomes: a click on Cancel,
    // the same result where there is no such button, and a dialog that stays open.
    auto dismiss = [](ModalDialog& dialog) { dialog.dismiss(); };
    EXPECT_EQ(run(importDialogId, dismiss), 2);
    EXPECT_EQ(run(aboutDialogId, dismiss), 2) << "a dialog without a Cancel button";
    EXPECT_EQ(run(importDialogId,
                  [](ModalDialog& dialog) {
                      // recordNotification replaces what Cancel does by default, so the first
                      // dismissal is recorded but ends nothing. The second meets a disabled button
                      // and adds no event. The run then ends with 0 because the callback returns
                      // with the dialog still open.
                      lumoItemSuiteTable.setNotifyProc(item(dialog, 2), recordNotification);
                      dialog.dismiss();
                      lumoItemSuiteTable.enable(item(dialog, 2), 0);
                      dialog.dismiss();
                  }),
              0)
        << "the module decides what Cancel does, and a disabled Cancel keeps the dialog open";
    EXPECT_EQ(events, std::vector<std::string>{"2 user"});
    for (const DialogRun& run : dialogs.runs)
        EXPECT_FALSE(run.accepted);
}

// Changes the title before it fails, so the test can see that the record of the run keeps what was
// done up to then. The nonzero return is what marks the failure.
int32_t failingInit(LumoDialog dialog)
{
    lumoDialogSuiteTable.setTitle(dialog, "half built");
    return 0x5061726D;
}

// A failed init gives -1 to the caller and skips the user's part, but the run is still recorded
// with the module's own error code. No dialog may stay current afterwards, or later calls would
// find one that has ended.
TEST_F(EventFixture, FailedInitEndsTheRunWithoutTheUser)
{
    bool userCalled = false;
    EXPECT_EQ(run(importDialogId, [&](ModalDialog&) { userCalled = true; }, failingInit), -1);
    EXPECT_FALSE(userCalled);
    ASSERT_EQ(dialogs.runs.size(), 1u);
    EXPECT_EQ(dialogs.runs[0].initResult, 0x5061726D);
    EXPECT_EQ(dialogs.runs[0].title, "half built");
    EXPECT_EQ(dialogs.current(), nullptr);
}

TEST_F(EventFixture, DialogsThatCannotBeShown)
{
    protocolErrorsExpected = true;
    // Each refusal returns -1 and adds one message, and the messages are compared at the end in
    // the order of these calls. This first one fails on the reference, before the dialog number
    // matters.
    EXPECT_EQ(lumoDialogSuiteTable.runModal(nullptr, "no reference", importDialogId, 0, nullptr, 0, nullptr),
              -1);
    EXPECT_EQ(run(12345, [](ModalDialog&) {}), -1);

    // A module that carries no dialogs, one whose dialog is damaged, and one
    // whose dialog would not fit on the screen.
    const ModuleResource* import = dialogs.resources.find(dialogType, importDialogId);
    ASSERT_NE(import, nullptr);
    // Works on a copy, taken before the loop below replaces the resources in which the import
    // dialog was found.
    std::vector<uint8_t> bytes(import->data.begin(), import->data.end());
    // The first two bytes of an extended template are its version, which must be 1. It is set back
    // before the next case, so that one is wrong in its size alone.
    bytes[0] = 2;
    ModuleResource damaged{dialogType, importDialogId, bytes};
    bytes[0] = 1;
    // Width and height are 16-bit numbers with the low byte first, so FF 7F reads as 0x7FFF, or
    // 32767, the largest positive value.
    bytes[22] = bytes[24] = 0xFF, bytes[23] = bytes[25] = 0x7F;  // the width and the height
    ModuleResource huge{dialogType, importDialogId, bytes};
    // The first set is empty, so the dialog that was found a moment ago is now reported as
    // missing.
    for (std::vector<ModuleResource> resources : {std::vector<ModuleResource>{}, {damaged}, {huge}}) {
        dialogs.resources = ModuleResources(std::move(resources));
        EXPECT_EQ(run(importDialogId, [](ModalDialog&) {}), -1);
    }

    // A dialog that could not be built leaves no record, unlike one whose init failed.
    EXPECT_TRUE(dialogs.runs.empty());
    EXPECT_EQ(dialogs.protocolErrors, (std::vector<std::string>{
                                          "runModal: not the plug-in reference the host gave",
                                          "runModal: the module has no dialog resource 12345",
                                          "runModal: the module has no dialog resource 16001",
                                          "runModal: dialog resource 16001 is not an extended dialog template",
                                          "runModal: dialog resource 16001 of 32767 x 32767 units is larger than "
                                          "the screen of 1920 x 1080 pixels",
                                      }));
}

// Adds a line such as "3 track 2 10,20": item, action, then the point in the item's own pixels.
// Returning 1 says that the tracking was handled, which keeps the default from running.
LumoBoolean recordTracking(LumoItem item, LumoTracker tracker)
{
    LumoPoint point{};
    lumoTrackerSuiteTable.getPoint(tracker, &point);
    int32_t action = lumoTrackerSuiteTable.getAction(tracker);
    events.push_back(numberOf(item) + " track " + std::to_string(action) + " " + std::to_string(point.x) + "," +
                     std::to_string(point.y));
    return 1;
}

TEST_F(EventFixture, TrackerSeesPressDragsAndReleaseWithItemPixels)
{
    run(importDialogId, [](ModalDialog& dialog) {
        LumoItem pane = item(dialog, 3);
        lumoItemSuiteTable.setTrackProc(pane, recordTracking);
        // The actions come out as 2 for the press, 1 for a drag and -2 for the release. The first
        // move is not reported, because the mask does not ask for moves yet. Once pressed, the
        // item keeps getting points outside itself, such as -5,400.
        act(dialog, "move 3 1 1\npress 3 10 20\ndrag 3 15 25\ndrag 3 -5 400\nrelease 3 -5 400");
        // With this mask a move without the button is reported too, as action 0. The point 401,340
        // is the last one inside an item of 402 x 341 pixels.
        lumoItemSuiteTable.setTrackMask(pane, lumoTrackMaskAll);
        act(dialog, "move 3 401 340");
        EXPECT_EQ(events, (std::vector<std::string>{"3 track 2 10,20", "3 track 1 15,25", "3 track 1 -5,400",
                                                    "3 track -2 -5,400", "3 track 0 401,340"}));

        expectActionError(dialog, "drag 3 1 1", "item 3 was not pressed");
        // Column 402 is the first one outside. A press must lie within the item, although drags
        // and releases need not.
        expectActionError(dialog, "press 3 402 0", "the point lies outside item 3 (402 x 341)");
        // While the button is held on one item, no other can be clicked, so the release below is
        // needed before the script could go on.
        act(dialog, "press 3 0 0");
        expectActionError(dialog, "click 25", "the button is still down on item 3");
        act(dialog, "release 3 0 0");
    });
}

// Runs the default tracking itself, as the level sliders do, and says so.
LumoBoolean trackByDefault(LumoItem item, LumoTracker tracker)
{
    // The default runs first, so the value recorded is the one after the move. The cast drops the
    // fraction: 20.3 is written as 20.
    lumoItemSuiteTable.defaultTrack(item, tracker);
    events.push_back("track " + std::to_string(lumoTrackerSuiteTable.getAction(tracker)) + " value " +
                     std::to_string(static_cast<int>(lumoItemSuiteTable.getFloatValue(item))));
    return 1;
}

TEST_F(EventFixture, SliderFollowsThePointerAndNotifiesAfterTracking)
{
    run(importDialogId, [](ModalDialog& dialog) {
        LumoItem slider = item(dialog, 13);
        lumoItemSuiteTable.setMinFloatValue(slider, 0.0f);
        // The slider is 402 pixels wide, so with this range one pixel is one unit and a press at x
        // = 100 gives 100.
        lumoItemSuiteTable.setMaxFloatValue(slider, 402.0f);
        lumoItemSuiteTable.setSmallIncrement(slider, 1.0f);
        lumoItemSuiteTable.setTrackProc(slider, trackByDefault);
        lumoItemSuiteTable.setNotifyProc(slider, recordNotification);
        // The second drag does not move it; the release tells the program all the same.
        act(dialog, "press 13 100 5\ndrag 13 150 5\ndrag 13 150 5\nrelease 13 150 5");
        // Dragged past its end, it stops there.
        act(dialog, "press 13 401 5\ndrag 13 900 5\nrelease 13 900 5");
        // The value has already changed when the callback records it, but "13 user" follows after
        // the callback returns. The repeated drag to 150 has no such line, while the release has
        // one without a change. A drag to 900 is held at the maximum, 402.
        EXPECT_EQ(events, (std::vector<std::string>{"track 2 value 100", "13 user", "track 1 value 150", "13 user",
                                                    "track 1 value 150", "track -2 value 150", "13 user",
                                                    "track 2 value 401", "13 user", "track 1 value 402", "13 user",
                                                    "track -2 value 402", "13 user"}));
    });
}

TEST_F(EventFixture, SliderKeysStepItAsAClickAtItsNewPlace)
{
    run(importDialogId, [](ModalDialog& dialog) {
        LumoItem slider = item(dialog, 13);
        lumoItemSuiteTable.setMinFloatValue(slider, 0.0f);
        lumoItemSuiteTable.setMaxFloatValue(slider, 402.0f);
        lumoItemSuiteTable.setSmallIncrement(slider, 1.0f);
        lumoItemSuiteTable.setFloatValue(slider, 100.0f);
        lumoItemSuiteTable.setTrackProc(slider, trackByDefault);
        lumoItemSuiteTable.setNotifyProc(slider, recordNotification);
        // A step is played as a press and a release at the new place, hence two track lines for
        // each. From 100, five steps of 1 give 105; a thousand down stop at the minimum, 0.
        act(dialog, "step 13 5\nstep 13 -1000");
        EXPECT_EQ(events, (std::vector<std::string>{"track 2 value 105", "13 user", "track -2 value 105", "13 user",
                                                    "track 2 value 0", "13 user", "track -2 value 0", "13 user"}));
        // N steps end where N single steps end, also from between two
        // increments, where the value's position rounds to a pixel each time.
        for (int steps : {2, 3, -2}) {
            std::string single;
            for (int i = 0; i < std::abs(steps); ++i)
                single += steps < 0 ? "step 13 -1\n" : "step 13 1\n";
            // Both ways must start from the same value between two increments, so it is set again
            // before the single action below.
            lumoItemSuiteTable.setFloatValue(slider, 100.5f);
            act(dialog, single);
            const float oneByOne = lumoItemSuiteTable.getFloatValue(slider);
            lumoItemSuiteTable.setFloatValue(slider, 100.5f);
            act(dialog, "step 13 " + std::to_string(steps));
            // Compared exactly on purpose: a difference in rounding between one long step and
            // several short ones is what this looks for.
            EXPECT_EQ(lumoItemSuiteTable.getFloatValue(slider), oneByOne) << steps << " steps";
        }
        events.clear();
        // Without a small increment a step is one pixel of the 402: a tenth here.
        lumoItemSuiteTable.setMaxFloatValue(slider, 40.2f);
        // With no increment the step comes from the width: 40.2 / 402 = 0.1, so three steps lead
        // from 20 to 20.3. The comparison has a tolerance because a tenth has no exact float.
        lumoItemSuiteTable.setSmallIncrement(slider, 0.0f);
        lumoItemSuiteTable.setFloatValue(slider, 20.0f);
        events.clear();
        act(dialog, "step 13 3");
        EXPECT_NEAR(lumoItemSuiteTable.getFloatValue(slider), 20.3f, 1e-5f);
        // Three steps in one action still make one press and one release, not three pairs.
        EXPECT_EQ(events, (std::vector<std::string>{"track 2 value 20", "13 user", "track -2 value 20", "13 user"}));
        expectActionError(dialog, "step 25 1", "item 25 is not a slider");
    });
    EXPECT_EQ(dialogs.runs.back().failure, "");
}

TEST_F(EventFixture, HandledTrackingSkipsTheDefault)
{
    run(importDialogId, [](ModalDialog& dialog) {
        LumoItem slider = item(dialog, 14);
        lumoItemSuiteTable.setMinFloatValue(slider, 0.0f);
        lumoItemSuiteTable.setMaxFloatValue(slider, 402.0f);
        lumoItemSuiteTable.setTrackProc(slider, recordTracking);
        act(dialog, "press 14 100 5\nrelease 14 100 5");
        // recordTracking returned 1 and did not run the default itself, so the press at 100 moved
        // nothing and the value stays at its minimum.
        EXPECT_EQ(lumoItemSuiteTable.getFloatValue(slider), 0.0f);
        // A button tracked by default is clicked by a release over it.
        lumoItemSuiteTable.setNotifyProc(item(dialog, 25), recordNotification);
        // The first release, at x = 200, lies outside the button and clicks nothing; the second,
        // at 4,4, is inside. That leaves one "25 user".
        act(dialog, "press 25 3 3\nrelease 25 200 3\npress 25 3 3\nrelease 25 4 4");
        EXPECT_EQ(events, (std::vector<std::string>{"14 track 2 100,5", "14 track -2 100,5", "25 user"}));
    });
}

TEST_F(EventFixture, ListEntriesInOrderWithTextsValuesAndSelection)
{
    run(importDialogId, [](ModalDialog& dialog) {
        LumoList list = lumoItemSuiteTable.getList(item(dialog, 15));
        ASSERT_NE(list, nullptr);
        // Item 3 is not a list, and asking for one gives null rather than an error.
        EXPECT_EQ(lumoItemSuiteTable.getList(item(dialog, 3)), nullptr);
        const char* texts[] = {"Image 1, Plane 2", "Image 1, Plane 3", "Image 2, Plane 1"};
        for (int32_t i = 0; i < 3; ++i) {
            LumoEntry entry = lumoListSuiteTable.insertEntry(list, -1);
            lumoEntrySuiteTable.setText(entry, texts[i]);
            // 65537 does not fit in 16 bits and would come back as 1 if it were cut down to them.
            lumoEntrySuiteTable.setUserData(entry, i == 2 ? 65537u : static_cast<uint32_t>(i + 2));
        }
        // Inserting at 0 moves the other entries up by one, so "Image 2, Plane 1" goes from index
        // 2 to 3.
        LumoEntry front = lumoListSuiteTable.insertEntry(list, 0);
        lumoEntrySuiteTable.setText(front, "Image 1, Plane 1");
        lumoEntrySuiteTable.select(front, 1);
        EXPECT_EQ(lumoListSuiteTable.countEntries(list), 4);
        EXPECT_EQ(lumoListSuiteTable.getActiveEntry(list), front);

        // Set after the selection above, so that the program's own choice is not among the events.
        lumoItemSuiteTable.setNotifyProc(item(dialog, 15), recordNotification);
        act(dialog, "choose 15 \"Image 2, Plane 1\"");
        LumoEntry chosen = lumoListSuiteTable.getActiveEntry(list);
        EXPECT_EQ(lumoEntrySuiteTable.getIndex(chosen), 3);
        EXPECT_EQ(lumoEntrySuiteTable.getUserData(chosen), 65537u);
        EXPECT_EQ(dialog.item(15).list()->selected()->text, "Image 2, Plane 1");

        // Removing the selected entry leaves the list without a selection instead of passing it to
        // a neighbour, and notifies nobody: "15 user" from the choice remains the one event.
        lumoListSuiteTable.removeEntry(list, 3);
        EXPECT_EQ(lumoListSuiteTable.getActiveEntry(list), nullptr);
        EXPECT_EQ(events, (std::vector<std::string>{"15 user"}));
        expectActionError(dialog, "choose 15 \"Image 9, Plane 9\"", "list 15 has no entry \"Image 9, Plane 9\"");
        // Three entries are left, at 0 to 2, so 3 is the first index past the end.
        expectActionError(dialog, "choose 15 3", "list 15 has 3 entries, none at 3");
    });
}

TEST_F(EventFixture, HiddenAndDisabledItemsTakeNoActions)
{
    run(importDialogId, [](ModalDialog& dialog) {
        // Item 42 is visible but disabled and item 5 is hidden, so the two refusals can be told
        // apart by their messages.
        lumoItemSuiteTable.enable(item(dialog, 42), 0);
        lumoItemSuiteTable.show(item(dialog, 5), 0);
        expectActionError(dialog, "click 42", "item 42 is disabled");
        expectActionError(dialog, "click 5", "item 5 is hidden");
        expectActionError(dialog, "click 99", "dialog 16001 has no item 99");
        // Here the items can take actions, but not of this kind: the action must suit the item,
        // and the message says what is wrong.
        expectActionError(dialog, "type 47 \"1\"", "item 47 is not an edit");
        expectActionError(dialog, "click 43", "item 43 is not clicked but typed into, chosen from or dragged");
    });
}

TEST_F(EventFixture, HandlesFromOutsideTheRunAreRefused)
{
    protocolErrorsExpected = true;
    LumoItem kept = nullptr;
    // Keeps a handle past the end of its run. No dialog is running when it is used below, so both
    // calls must be refused and reported, and the item number comes back as 0.
    run(importDialogId, [&](ModalDialog& dialog) { kept = item(dialog, 3); });
    lumoItemSuiteTable.setText(kept, "late");
    EXPECT_EQ(lumoItemSuiteTable.getItemNumber(kept), 0);
    EXPECT_EQ(dialogs.protocolErrors, (std::vector<std::string>{"item setText: not an item of the running dialog",
                                                                "getItemNumber: not an item of the running dialog"}));
}

}  // namespace
