/*
 * Runs the import dialog's control groups against a simulated host and lets a test act as the
 * user. SetUp installs a broker that swaps in a counting Drawer suite, openFile writes and loads a
 * FITS file, and runInit shows the dialog and calls the test's function while it is up. Inside
 * that function the test sends clicks, typing and pointer actions, reads lists, or paints an item
 * to count its lines and clears. TearDown then releases the dialog state and checks for leftover
 * images and protocol errors.
 */
#include "DialogFixture.h"

#include <cstring>
#include <stdexcept>

#include "DialogTemplateWriter.h"
#include "DialogState.h"
#include "DialogSuites.h"
#include "DialogTemplates.h"
#include "HistogramView.h"
#include "ImageSelector.h"
#include "ImportDialog.h"
#include "ModuleResourceArchive.h"
#include "HostCall.h"
#include "OutputOptions.h"
#include "PreviewPane.h"
#include "ProgressStrip.h"
#include "StatisticsDisplay.h"
#include "StretchControls.h"
#include "UserAction.h"

namespace {

// Finds the template by its resource id; a missing one raises logic_error rather than giving the
// tests an empty dialog.
const DialogTemplate& importTemplate()
{
    for (const DialogTemplate& dialog : dialogTemplates())
        if (dialog.resourceId == importDialogId)
            return dialog;
    throw std::logic_error("no import dialog template");
}

// The host's broker, with the Drawer suite counting the lines and clears
// the module draws before the manager draws them.
HostServices* services = nullptr;
// Shared by the two counting functions and draw, which clears it before each paint.
DrawnItem drawn;

// Counts, then passes the call on, so the line is still drawn by the host's own suite.
void countLine(LumoDrawer drawer, const LumoPoint* from, const LumoPoint* to)
{
    ++drawn.lines;
    lumoDrawerSuiteTable.drawLine(drawer, from, to);
}

void countClear(LumoDrawer drawer, const LumoRect* rect)
{
    ++drawn.clears;
    lumoDrawerSuiteTable.clearRect(drawer, rect);
}

// Made on first use, after the host's own table; the module may keep a
// table across tests, so it lives as long as the program.
const LumoDrawerSuite5& countingDrawerSuite()
{
    static const LumoDrawerSuite5 table = [] {
        // Starts as a full copy, so the operations that are not counted go directly to the host's
        // functions.
        LumoDrawerSuite5 counting = lumoDrawerSuiteTable;
        counting.drawLine = &countLine;
        counting.clearRect = &countClear;
        return counting;
    }();
    return table;
}

BrokerError acquireSuite(const char* name, int32_t version, const void** table)
{
    BrokerError error = services->acquire(name, version, table);
    // The swap happens only after the host granted the suite, so refusals reach the module
    // unchanged. The name alone decides, whatever the version.
    if (error == 0 && std::strcmp(name, lumoDrawerSuiteName) == 0)
        *table = &countingDrawerSuite();
    return error;
}

BrokerError releaseSuite(const char* name, int32_t version)
{
    return services->release(name, version);
}

// The rest of the host's broker as it is.
SuiteBroker countingBroker{};

// What the dialog shown next sets up.
ImportSubject shownSubject{};

int32_t initGroups(LumoDialog dialog)
{
    // The reset comes before the subject and dialog are set, and both are in place before the
    // group initialisers run, since those receive only the dialog as an argument.
    resetDialogState();
    dialogState::subject = shownSubject;
    dialogState::dialogRef = dialog;
    using GroupInit = void (*)(LumoDialog);
    for (GroupInit init : {&initPixelMarks, &initStatisticsTexts, &initLevelLabels, &initProgressStrip,
                           &initStretchControls, &initImagePlaneList, &initHistogramScale, &initHistogramPane,
                           &initPreviewCheckBox, &initPreviewPane, &initLevelControls, &initZoomOut, &initZoomIn,
                           &initChannels, &initNullValues})
        init(dialog);
    // runInit expects this 0 as the run's initResult.
    return 0;
}

UserAction pointerAction(UserAction::Kind kind, int32_t number, int32_t x, int32_t height)
{
    UserAction action(kind);
    action.item = number;
    // Only x matters to the callers; y is the item's middle row, so a height of 15 gives y = 7.
    action.point = {x, height / 2};
    return action;
}

}  // namespace

void DialogTest::SetUp()
{
    host.runAsVersion(8);
    ::services = &services;
    // Copied before the two replacements below, which the copy would otherwise overwrite.
    countingBroker = *services.broker();
    countingBroker.acquireSuite = &acquireSuite;
    countingBroker.releaseSuite = &releaseSuite;
    moduleState::suiteBroker = &countingBroker;
    // The import template is the one resource the dialog host is given.
    dialogs.resources = ModuleResources({{dialogType, importDialogId, dialogTemplateBytes(importTemplate())}});
}

void DialogTest::TearDown()
{
    // Goes first, while the broker is still installed, so that the image count below shows only
    // what the release left behind.
    releaseDialogState();
    EXPECT_EQ(dialogs.liveImageCount(), 0u);
    for (const std::string& error : dialogs.protocolErrors)
        ADD_FAILURE() << "protocol error: " << error;
    EXPECT_TRUE(services.protocolErrors.empty());
    moduleState::suiteBroker = nullptr;
    ::services = nullptr;
}

void DialogTest::openFile(const std::vector<TestImage>& images)
{
    path = dir.file("dialog.fits");
    {
        // The writer's scope ends before the file is opened for reading.
        FitsWriter writer(path);
        for (const TestImage& each : images)
            writer.image(each.bitpix, each.axes).pixels(each.values);
    }
    // A failed assertion returns from this helper only; the calling test carries on.
    ASSERT_TRUE(image().open(path.c_str(), &host));
    ASSERT_EQ(image().loadPlane(0, 1), 0);
}

void DialogTest::runInit(const std::function<void()>& user)
{
    // Set before the dialog is shown, because initGroups copies it into the dialog state.
    shownSubject = {&host, &fitsImage, &nullValueMode, &choices};
    dialogs.user = [&user](ModalDialog& shown) {
        user();
        // The test's function may have closed the dialog itself, for example by a click; otherwise
        // it is ended here so that runModal can return.
        if (!shown.ended())
            shown.end(0, false);
    };
    lumoDialogSuiteTable.runModal(dialogs.pluginReference(), "control groups", importDialogId, 0, &initGroups, 0,
                                  nullptr);
    // Guards the calls to back below, which need at least one run.
    ASSERT_FALSE(dialogs.runs.empty());
    EXPECT_EQ(dialogs.runs.back().initResult, 0);
    // An action the dialog could not take ends the run early.
    EXPECT_EQ(dialogs.runs.back().failure, "");
}

std::vector<std::string> DialogTest::entryTexts(int32_t number)
{
    // The item must be one that has a list, as the pointer is used directly.
    DialogList& list = *item(number).list();
    std::vector<std::string> texts;
    for (int32_t i = 0; i < list.count(); ++i)
        texts.push_back(list.at(i).text);
    return texts;
}

int32_t DialogTest::selectedIndex(int32_t number)
{
    // Answers the first selected entry, counted from 0, or -1 when none is selected.
    DialogList& list = *item(number).list();
    for (int32_t i = 0; i < list.count(); ++i)
        if (list.at(i).selected)
            return i;
    return -1;
}

void DialogTest::choose(int32_t number, int32_t index)
{
    UserAction action(UserAction::Kind::choose);
    action.item = number;
    action.entryIndex = index;
    dialog().perform(action);
}

void DialogTest::type(int32_t number, const std::string& text)
{
    UserAction action(UserAction::Kind::type);
    action.item = number;
    action.text = text;
    dialog().perform(action);
}

void DialogTest::click(int32_t number)
{
    UserAction action(UserAction::Kind::click);
    action.item = number;
    dialog().perform(action);
}

void DialogTest::press(int32_t number, int32_t x)
{
    // The height comes from the item itself, so tests give only the x position.
    dialog().perform(pointerAction(UserAction::Kind::press, number, x, item(number).height()));
}

void DialogTest::drag(int32_t number, int32_t x)
{
    dialog().perform(pointerAction(UserAction::Kind::drag, number, x, item(number).height()));
}

void DialogTest::release(int32_t number, int32_t x)
{
    dialog().perform(pointerAction(UserAction::Kind::release, number, x, item(number).height()));
}

DrawnItem DialogTest::draw(int32_t number)
{
    // Cleared for each paint, so the answer covers this item's drawing alone.
    drawn = {};
    dialog().paintItem(item(number));
    return drawn;
}

// Values rise by 1 from the offset: ramp(3, 0.5) gives 0.5, 1.5, 2.5, and a count of 0 gives an
// empty vector.
std::vector<double> ramp(int count, double offset)
{
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(i + offset);
    return values;
}
