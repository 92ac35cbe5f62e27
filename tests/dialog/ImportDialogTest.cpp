// The import dialog as a person meets it, through the stand-in host's
// dialog manager: its title, how it ends, what the next dialog remembers,
// zooming and the pixel readout.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <cmath>

#include "ActionScript.h"
#include "DialogChoices.h"
#include "DialogItem.h"
#include "DialogView.h"
#include "HostProtocol.h"
#include "ImportChoices.h"
#include "ModalDialog.h"
#include "PluginHost.h"
#include "SampleFiles.h"
#include "UserAction.h"
#include "VersionRecord.h"
#include "ModuleDialogs.h"

namespace fs = std::filesystem;

namespace {

constexpr int okButton = importItem::ok, previewPane = importItem::previewPane, zoomOut = importItem::zoomOut, zoomLabel = importItem::zoomLabel, zoomIn = importItem::zoomIn;
constexpr int xValue = importItem::readoutX, yValue = importItem::readoutY, pixelValue = importItem::readoutValue;
constexpr int previewCheck = importItem::preview, markUndefined = importItem::markUndefined, markWhite = importItem::markWhiteClip, markBlack = importItem::markBlackClip;

// Parses all lines before the first action is performed, then performs them in order. An empty
// string does nothing, which the readout test uses to look at a dialog nobody has touched.
void act(ModalDialog& dialog, const std::string& lines)
{
    std::istringstream input(lines);
    for (const UserAction& action : parseUserActions(input, "test"))
        dialog.perform(action);
}

// Gives each test a scratch directory for its sample files and a way to put a scripted user in
// front of a host's dialogs.
class ImportDialog : public testing::Test {
protected:
    void SetUp() override
    {
        // The process number keeps test programs running at the same time out of each other's
        // files.
        dir_ = fs::temp_directory_path() / ("fits-dialog-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // A host whose user runs the given procedure in each dialog.
    static void withUser(PluginHost& host, std::function<void(ModalDialog&)> user)
    {
        // Both switches are needed for a dialog to appear: with noInteraction off but withDialogs
        // left alone, the import is cancelled without one.
        host.noInteraction = false;
        host.withDialogs = true;
        host.dialogs.user = std::move(user);
    }

private:
    fs::path dir_;
};

TEST_F(ImportDialog, TitleNamesTheFileAfterItsLastBackslash)
{
    // A backslash is an ordinary character in a file name here, so this is a single file in the
    // scratch directory whose name contains backslashes. The title is cut after the last of them.
    // A slash does not count as a separator, which is why the second case shows its whole path.
    samples::writeUint8(path("C:\\data\\m31.fits"));
    samples::writeUint8(path("plain.fits"));
    struct Case {
        std::string file;
        std::string title;
    };
    const Case cases[] = {
        {path("C:\\data\\m31.fits"), "Tessary FITS Veyrant - m31.fits"},
        {path("plain.fits"), "Tessary FITS Veyrant - " + path("plain.fits")},
    };
    for (const Case& c : cases) {
        // A new host for each case, so that runs holds just the one dialog.
        PluginHost host(FITS_MODULE_PATH);
        withUser(host, [](ModalDialog& dialog) { act(dialog, "ok"); });
        EXPECT_EQ(host.importFile(c.file), resultSuccess);
        ASSERT_EQ(host.dialogs.runs.size(), 1u);
        EXPECT_EQ(host.dialogs.runs[0].title, c.title);
        EXPECT_EQ(host.dialogs.runs[0].resourceId, 16001);
        EXPECT_EQ(host.dialogs.runs[0].name, "FITS Format UI");
    }
}

TEST_F(ImportDialog, OkDeliversThePictureAndCancelNothing)
{
    samples::writeFloatWithNans(path("nan.fits"));
    {
        PluginHost host(FITS_MODULE_PATH);
        withUser(host, [](ModalDialog& dialog) { act(dialog, "ok"); });
        EXPECT_EQ(host.importFile(path("nan.fits")), resultSuccess);
        EXPECT_TRUE(host.receiver.picture.complete());
        EXPECT_EQ(host.dialogs.liveImageCount(), 0u);
        EXPECT_TRUE(host.dialogs.protocolErrors.empty());
        EXPECT_TRUE(host.services.liveBlocks.empty());
        // Every suite is handed back once the import has ended.
        EXPECT_TRUE(host.services.heldSuites().empty());
    }
    {
        PluginHost host(FITS_MODULE_PATH);
        withUser(host, [](ModalDialog& dialog) { act(dialog, "cancel"); });
        EXPECT_EQ(host.importFile(path("nan.fits")), resultCancelled);
        // Cancelling must come before any part of the picture is handed over, so the host is never
        // asked to advance.
        EXPECT_EQ(host.receiver.advanceCalls, 0);
        EXPECT_TRUE(host.services.liveBlocks.empty());
        EXPECT_EQ(host.dialogs.liveImageCount(), 0u);
    }
    {
        // Without a plug-in reference no dialog is shown: cancelled.
        PluginHost host(FITS_MODULE_PATH);
        // withDialogs is left unset, so this host has no plug-in reference to give.
        host.noInteraction = false;
        EXPECT_EQ(host.importFile(path("nan.fits")), resultCancelled);
        EXPECT_TRUE(host.dialogs.runs.empty());
    }
    {
        // A host whose dialog manager cannot be had ends the import with its code.
        PluginHost host(FITS_MODULE_PATH);
        withUser(host, [](ModalDialog& dialog) { act(dialog, "ok"); });
        host.services.faults.suiteErrors[lumoDialogSuiteName] = 0x53214664;  // 'S!Fd'
        EXPECT_EQ(host.importFile(path("nan.fits")), resultSuiteMissing);
        EXPECT_TRUE(host.services.liveBlocks.empty());
    }
}

TEST_F(ImportDialog, TheNextDialogStartsWithTheMarksAndPreviewButAFreshZoom)
{
    samples::writeDefaultStarField(path("star.fits"));
    PluginHost host(FITS_MODULE_PATH);
    std::vector<std::string> labels;
    std::vector<std::vector<bool>> checks;
    withUser(host, [&](ModalDialog& dialog) {
        labels.push_back(dialog.item(zoomLabel).text);
        checks.push_back({dialog.item(previewCheck).checked, dialog.item(markUndefined).checked,
                          dialog.item(markWhite).checked, dialog.item(markBlack).checked});
        if (checks.size() == 1)
            act(dialog, "click 7\nuncheck 49\nuncheck 51\nuncheck 47");
        act(dialog, "ok");
    });
    ASSERT_EQ(host.importFile(path("star.fits")), resultSuccess);
    ASSERT_EQ(host.importFile(path("star.fits")), resultSuccess);
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_EQ(checks[0], (std::vector<bool>{true, true, true, true}));
    EXPECT_EQ(checks[1], (std::vector<bool>{false, false, true, false}));
    // 512 x 384 fits the 402 x 341 pane at half size, in both dialogs.
    EXPECT_EQ(labels, (std::vector<std::string>{"50%", "50%"}));

    // The record the host keeps starts with the dialog's choices.
    const auto* record = reinterpret_cast<const HostHandleRecord*>(host.dataWord);
    DialogChoices options{};
    ASSERT_GE(record->bytes.size(), sizeof options);
    std::memcpy(&options, record->bytes.data(), sizeof options);
    EXPECT_EQ(options.showPreview, 0);
    EXPECT_EQ(options.markUndefined, 0);
    EXPECT_EQ(options.markWhiteClip, 1);
    EXPECT_EQ(options.markBlackClip, 0);
}

TEST_F(ImportDialog, ZoomOutStopsOnceThePictureIsAThirdOfThePane)
{
    samples::writeDefaultStarField(path("star.fits"));
    PluginHost host(FITS_MODULE_PATH);
    std::vector<std::string> labels;
    // Starts as true so that the false expected at the end can only come from the dialog.
    bool minusEnabledAtEnd = true;
    withUser(host, [&](ModalDialog& dialog) {
        auto step = [&](int button, int times) {
            for (int i = 0; i < times; ++i) {
                act(dialog, "click " + std::to_string(button));
                labels.push_back(dialog.item(zoomLabel).text);
            }
        };
        // The dialog opens at 50 %, so one step in and two out pass through 100 %, 50 % and 25 %.
        // The last step is still allowed because at 50 % the picture has 192 rows, more than a
        // third of the pane's 341, which is about 113.
        step(zoomIn, 1);
        step(zoomOut, 2);
        minusEnabledAtEnd = dialog.item(zoomOut).enabled;
        act(dialog, "ok");
    });
    ASSERT_EQ(host.importFile(path("star.fits")), resultSuccess);
    // At 25 % the picture is 128 x 96, and 96 is not above a third of the
    // pane's 341 rows.
    EXPECT_EQ(labels, (std::vector<std::string>{"100%", "50%", "25%"}));
    EXPECT_FALSE(minusEnabledAtEnd);
    EXPECT_TRUE(host.dialogs.protocolErrors.empty());
}

// A picture too large for the pane at each step opens at the smallest step that leaves it at least
// one row. Ten rows give 0.625 at 6.25 % and 1.25 at 12.5 %, so 12.5 % is taken. Four rows need 25
// %, and a single row needs 100 %. With 400 rows the smallest step leaves 25, so that one stands
// although 500 columns are wider than the pane.
TEST_F(ImportDialog, TheFirstZoomIsAStepWithAPicture)
{
    // The 402 x 341 pane holds none of these at 6.25 %, where the narrow
    // ones would have no row.
    const struct {
        long width, height;
        const char* label;
    } cases[] = {{8000, 400, "6.25%"}, {4000, 10, "12.5%"}, {4000, 4, "25%"}, {8000, 1, "100%"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        samples::writeImage(path("narrow.fits"), 8, {c.width, c.height},
                            std::vector<double>(static_cast<size_t>(c.width * c.height), 7.0));
        PluginHost host(FITS_MODULE_PATH);
        std::string label;
        withUser(host, [&](ModalDialog& dialog) {
            label = dialog.item(zoomLabel).text;
            act(dialog, "ok");
        });
        ASSERT_EQ(host.importFile(path("narrow.fits")), resultSuccess);
        EXPECT_EQ(label, c.label);
        EXPECT_TRUE(host.dialogs.protocolErrors.empty());
    }
}

// At 400 % the picture is 16384 x 4100. With four bytes a pixel that is 268,697,600 bytes, 262,144
// more than 256 MiB; 1024 rows instead of 1025 would have come to exactly 256 MiB. The dialog
// opens at 6.25 %, where 256 x 64 fits the pane, since 12.5 % would already be 512 wide.
TEST_F(ImportDialog, ZoomInIsOfferedOnlyWhereItsPictureCanBeMade)
{
    // 400 % of 4096 x 1025 would be a picture of just over 256 MiB, which
    // this dialog manager could make, but the preview does not ask for.
    samples::writeImage(path("wide.fits"), 8, {4096, 1025}, std::vector<double>(4096 * 1025, 7.0));
    PluginHost host(FITS_MODULE_PATH);
    host.dialogs.imageByteLimit = int64_t{256} << 20;
    std::vector<std::string> labels;
    withUser(host, [&](ModalDialog& dialog) {
        labels.push_back(dialog.item(zoomLabel).text);
        // The limit of ten labels ends the loop should the button never be disabled.
        while (dialog.item(zoomIn).enabled && labels.size() < 10) {
            act(dialog, "click 7");
            labels.push_back(dialog.item(zoomLabel).text);
        }
        act(dialog, "ok");
    });
    ASSERT_EQ(host.importFile(path("wide.fits")), resultSuccess);
    // Every click on "+" took a step.
    EXPECT_EQ(labels, (std::vector<std::string>{"6.25%", "12.5%", "25%", "50%", "100%", "200%"}));
}

// What X, Y and Value show after each step of the user's, one dialog.
struct ReadoutStep {
    // The actions are lines for act. An empty x, y or value means that the field must be blank.
    const char* actions;
    const char* x;
    const char* y;
    const char* value;
};

TEST_F(ImportDialog, TheReadoutShowsThePixelUnderThePointerAfterEveryUpdate)
{
    // Two planes of a 64 x 48 ramp, the second 1000 higher: sample
    // 64 r + x at FITS row r. At 100 % the picture's top-left corner lies
    // at (169, 146) of the 402 x 341 pane.
    const long width = 64, height = 48;
    std::vector<double> values = samples::rampValues(width, height);
    for (double v : samples::rampValues(width, height, 1000.0))
        values.push_back(v);
    samples::writeImage(path("planes.fits"), 16, {width, height, 2}, values);
    const ReadoutStep steps[] = {
        {"", "", "", ""},
        // Display row 1 is FITS row 46.
        {"move 3 170 147", "1", "1", "2945.00"},
        {"move 3 100 100", "", "", ""},
        {"move 3 232 193", "63", "47", "63.00"},
        {"move 3 169 146", "0", "0", "3008.00"},
        // The other plane, the stretch and a changes show the same pixel's new value.
        {"choose 15 1", "0", "0", "4008.00"},
        {"choose 37 1\ntype 39 \"992\"", "0", "0", "3.70"},
        // Levels do not bound the value.
        {"type 43 \"3.8\"\ntype 45 \"3.9\"\nclick 25", "0", "0", "3.70"},
        {"uncheck 47", "", "", ""},
        {"check 47", "", "", ""},
        {"move 3 170 147", "1", "1", "3.69"},
        // Zoomed in, the picture overfills the pane. Once the pointer has
        // left the pane, neither a zoom nor a mark brings back a pixel.
        {"click 7\nclick 7", "24", "18", "3.59"},
        {"leave 3", "", "", ""},
        {"uncheck 50", "", "", ""},
        {"click 5\nclick 5", "", "", ""},
        {"move 3 169 146", "0", "0", "3.70"},
    };
    PluginHost host(FITS_MODULE_PATH);
    std::vector<std::vector<std::string>> shown;
    withUser(host, [&](ModalDialog& dialog) {
        for (const ReadoutStep& step : steps) {
            act(dialog, step.actions);
            shown.push_back({dialog.item(xValue).text, dialog.item(yValue).text, dialog.item(pixelValue).text});
        }
        act(dialog, "ok");
    });
    ASSERT_EQ(host.importFile(path("planes.fits")), resultSuccess);
    ASSERT_TRUE(host.dialogs.runs[0].failure.empty()) << host.dialogs.runs[0].failure;
    ASSERT_EQ(shown.size(), std::size(steps));
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(steps[i].actions);
        EXPECT_EQ(shown[i], (std::vector<std::string>{steps[i].x, steps[i].y, steps[i].value}));
    }
}

TEST_F(ImportDialog, TheReadoutIsBlankOnceThePointerHasLeftThePane)
{
    // A 512 x 512 ramp at 200 % overfills the 402 x 341 pane: a point just
    // off the pane still lies over the picture.
    samples::writeImage(path("large.fits"), 32, {512, 512}, samples::rampValues(512, 512));
    const ReadoutStep steps[] = {
        {"click 7\nclick 7\nmove 3 0 0", "155", "171", "174235.00"},
        {"leave 3", "", "", ""},
        {"click 5", "", "", ""},
        {"uncheck 50", "", "", ""},
    };
    PluginHost host(FITS_MODULE_PATH);
    std::vector<std::vector<std::string>> shown;
    withUser(host, [&](ModalDialog& dialog) {
        for (const ReadoutStep& step : steps) {
            act(dialog, step.actions);
            shown.push_back({dialog.item(xValue).text, dialog.item(yValue).text, dialog.item(pixelValue).text});
        }
        act(dialog, "ok");
    });
    ASSERT_EQ(host.importFile(path("large.fits")), resultSuccess);
    ASSERT_TRUE(host.dialogs.runs[0].failure.empty()) << host.dialogs.runs[0].failure;
    ASSERT_EQ(shown.size(), std::size(steps));
    for (size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(steps[i].actions);
        EXPECT_EQ(shown[i], (std::vector<std::string>{steps[i].x, steps[i].y, steps[i].value}));
    }
}

// A front end's view of the dialog: the progress strip's filled width
// each time the module has it drawn on the screen at once.
class StripWatcher : public DialogView {
public:
    // Measures the strip by counting the highlighted pixels along its middle row and adds one
    // entry for each redraw, so the list keeps the order in which the strip was painted.
    void itemRedrawnNow(DialogItem& item) override
    {
        if (item.number != progressStrip)
            return;
        const DialogImage& window = item.dialog.window();
        const int y = (item.bounds.top + item.bounds.bottom) / 2;
        int filled = 0;
        for (int x = item.bounds.left; x < item.bounds.right; ++x)
            filled += window.pixel(x, y) == highlight;
        widths.push_back(filled);
    }
    static constexpr int32_t progressStrip = 4;
    static constexpr Pixel highlight = rgb(0, 120, 215);
    std::vector<int> widths;
};

TEST_F(ImportDialog, ThePassesShowTheirProgressOnTheScreenAsTheyGo)
{
    samples::writeDefaultStarField(path("star.fits"));
    PluginHost host(FITS_MODULE_PATH);
    StripWatcher watcher;
    std::vector<int> stretchChange, zoomChange;
    int stripWidth = 0;
    withUser(host, [&](ModalDialog& dialog) {
        stripWidth = dialog.item(StripWatcher::progressStrip).width();
        // The view is attached only now, so nothing drawn while the dialog opened is in the list.
        dialog.view = &watcher;
        // The histogram pass over 384 rows, then the render: each fills half.
        act(dialog, "choose 37 \"log(image + a)\"");
        // A vector that has been moved from has no promised contents, so the list is cleared
        // before the next change is recorded.
        stretchChange = std::move(watcher.widths);
        // A render alone fills it all.
        watcher.widths.clear();
        act(dialog, "click 7");
        zoomChange = std::move(watcher.widths);
        // The watcher is taken off before the dialog ends, so redraws from here on are not
        // recorded.
        dialog.view = nullptr;
        act(dialog, "ok");
    });
    ASSERT_EQ(host.importFile(path("star.fits")), resultSuccess);
    // The limits below follow from this width: a tenth is 40 pixels, half is 201 and nine tenths
    // are 361.
    ASSERT_EQ(stripWidth, 402);
    for (const std::vector<int>* widths : {&stretchChange, &zoomChange}) {
        ASSERT_GE(widths->size(), 10u);
        // The widths may repeat but never shrink, so for the stretch change the strip must not
        // start again from empty between the histogram pass and the render.
        EXPECT_TRUE(std::is_sorted(widths->begin(), widths->end()));
        // Repainted as each tenth of the rows is done, the last tenth's start last.
        EXPECT_LE(widths->front(), stripWidth / 10);
        EXPECT_GE(widths->back(), stripWidth * 9 / 10);
    }
    // The first half from the histogram pass, the second from the render.
    auto half = std::partition_point(stretchChange.begin(), stretchChange.end(), [&](int w) { return w < stripWidth / 2; });
    // The split relies on the widths being sorted, as checked above. Entries under 201 pixels
    // belong to the histogram pass and the others to the render, and each pass must have repainted
    // at least nine times.
    EXPECT_GE(half - stretchChange.begin(), 9);
    EXPECT_GE(stretchChange.end() - half, 9);
}

}  // namespace

namespace {

// Runs the host's own command-line choices in the dialog, as tessary-host does.
void withChoices(PluginHost& host, const ImportChoices& choices)
{
    host.noInteraction = false;
    host.withDialogs = true;
    // The choices are copied into the procedure, but the host is captured by reference, so its
    // presetTransparency is read when the dialog runs and not when this is set up.
    host.dialogs.user = [choices, &host](ModalDialog& dialog) {
        ActionScript script;
        choices.addTo(script, host.presetTransparency);
        // Added last, because the choices have to be made before the dialog closes.
        script.add(UserAction(UserAction::Kind::ok));
        script.play(dialog);
    };
}

// Uses the scratch directory and withUser of ImportDialog, while its tests are listed under a name
// of their own.
class DialogChoices : public ImportDialog {};

TEST_F(DialogChoices, TheImportDeliversWhatTheDialogWasSet)
{
    const long width = 16, height = 8;
    samples::writeImage(path("ramp.fits"), 16, {width, height}, samples::rampValues(width, height));
    ImportChoices choices;
    choices.stretch = 1;  // "log(image + a)"
    choices.a = "10";
    choices.black = "1.5";
    choices.white = "3";
    choices.depth = 8;
    PluginHost host(FITS_MODULE_PATH);
    withChoices(host, choices);
    ASSERT_EQ(host.importFile(path("ramp.fits")), resultSuccess);
    ASSERT_TRUE(host.dialogs.runs[0].failure.empty()) << host.dialogs.runs[0].failure;

    const Picture& picture = host.receiver.picture;
    ASSERT_EQ(picture.depth, 8);
    ASSERT_EQ(picture.planeCount, 1);
    // The black level 1.5 maps to 0 and the white level 3 to 255, so the scale is 170 and the
    // offset -255. Sample 0 has log10(10) = 1, which gives -85 and is raised to 0. Sample 127 has
    // log10(137), about 2.137, which gives 108.24 and is delivered as 108.
    const double scale = 255.0 / (3.0 - 1.5);
    const double offset = -1.5 * scale;
    for (long fitsRow = 0; fitsRow < height; ++fitsRow) {
        for (long x = 0; x < width; ++x) {
            double value = std::log10(static_cast<double>(fitsRow * width + x) + 10.0) * scale + offset;
            // Limited before the cast, since converting a negative number to an unsigned type is
            // undefined.
            value = value < 0 ? 0 : value > 255 ? 255 : value;
            // The comparison is exact and the cast cuts off the fraction, so the formula has to
            // round as the module does. The row is turned over because FITS starts at the bottom
            // and the delivered picture at the top.
            ASSERT_EQ(picture.planes[0][(height - 1 - fitsRow) * width + x], static_cast<uint16_t>(value))
                << x << "," << fitsRow;
        }
    }
}

TEST_F(DialogChoices, UndefinedPixelsAreBlackOrTransparentAsChosen)
{
    samples::writeFloatWithNans(path("nan.fits"));
    for (bool transparent : {false, true}) {
        SCOPED_TRACE(transparent);
        ImportChoices choices;
        choices.transparent = transparent;
        PluginHost host(FITS_MODULE_PATH);
        withChoices(host, choices);
        ASSERT_EQ(host.importFile(path("nan.fits")), resultSuccess);
        const Picture& picture = host.receiver.picture;
        // With transparency chosen, a second plane comes along that is 0 where a pixel is
        // undefined and 65535 where it has a value. The first plane is black at the undefined
        // pixel in either case.
        ASSERT_EQ(picture.planeCount, transparent ? 2 : 1);
        // (0, 0) is undefined: the bottom-left pixel of the picture.
        const size_t undefinedAt = (samples::rampHeight - 1) * samples::rampWidth;
        EXPECT_EQ(picture.planes[0][undefinedAt], 0);
        if (transparent) {
            EXPECT_EQ(picture.planes[1][undefinedAt], 0);
            EXPECT_EQ(picture.planes[1][0], 65535);
        }
    }
}

TEST_F(DialogChoices, TheChosenPlaneIsTheOneDelivered)
{
    const long width = 32, height = 24;
    std::vector<double> values;
    // Plane p holds the 768 values from 1000 p to 1000 p + 767, so no value occurs in two planes
    // and the levels 3000 and 3767 are the ends of plane 3.
    for (int plane = 1; plane <= 3; ++plane)
        for (double v : samples::rampValues(width, height, 1000.0 * plane))
            values.push_back(v);
    samples::writeImage(path("cube.fits"), 16, {width, height, 3}, values);
    ImportChoices choices;
    choices.image = 1;
    choices.plane = 3;
    choices.black = "3000";
    choices.white = "3767";
    PluginHost host(FITS_MODULE_PATH);
    withChoices(host, choices);
    ASSERT_EQ(host.importFile(path("cube.fits")), resultSuccess);
    ASSERT_TRUE(host.dialogs.runs[0].failure.empty()) << host.dialogs.runs[0].failure;
    const Picture& picture = host.receiver.picture;
    // Plane 3 spans the levels; planes 1 and 2 would lie below the black level.
    EXPECT_EQ(picture.planes[0][(height - 1) * width], 0);
    // The top-right pixel is the last sample of the plane, 3767, which is the white level.
    EXPECT_EQ(picture.planes[0][width - 1], 65535);
    const double scale = 65535.0 / 767.0;
    // Sample 5 lies 5 above the black level, and 5 * 65535 / 767 is 427.2, so 427 is delivered.
    EXPECT_EQ(picture.planes[0][(height - 1) * width + 5], static_cast<uint16_t>(3005.0 * scale + -3000.0 * scale));
}

TEST_F(DialogChoices, APlaneThatCannotBeReadEndsTheImport)
{
    samples::writeCubeWithoutLastPlane(path("cut.fits"));
    ImportChoices choices;
    choices.plane = 3;
    PluginHost host(FITS_MODULE_PATH);
    withChoices(host, choices);
    // The script still ends with ok, so this result shows that the failed read decides the outcome
    // and not the user's answer.
    EXPECT_EQ(host.importFile(path("cut.fits")), resultFileUnreadable);
    EXPECT_EQ(host.receiver.advanceCalls, 0);
    EXPECT_TRUE(host.services.liveBlocks.empty());
    EXPECT_EQ(host.dialogs.liveImageCount(), 0u);
}

TEST_F(DialogChoices, OutputOptionsFollowTheHostsVersion)
{
    samples::writeFloatWithNans(path("nan.fits"));
    struct Case {
        const char* version;
        bool sixteenBitsOffered;
        bool transparencyOffered;  // after choosing 16 bits where the host has them
    };
    const Case cases[] = {{"2.0", false, true}, {"7.0", true, false}, {"8.0", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // The version record is not part of the host object, so it is set before each host is made
        // and put back to 8.0 after the loop for the tests that follow.
        setHostVersionRecord(buildVersionRecord(c.version));
        PluginHost host(FITS_MODULE_PATH);
        bool sixteenEnabled = false, transparentEnabled = false, eightChecked = false;
        withUser(host, [&](ModalDialog& dialog) {
            sixteenEnabled = dialog.item(42).enabled;
            // Read before anything is chosen, to see which depth the dialog starts with.
            eightChecked = dialog.item(41).checked;
            if (sixteenEnabled)
                act(dialog, "check 42");
            // Read after the depth is chosen, because the offer depends on it: version 7.0 has 16
            // bits but no transparency with them, while 8.0 has both.
            transparentEnabled = dialog.item(57).enabled;
            act(dialog, "ok");
        });
        ASSERT_EQ(host.importFile(path("nan.fits")), resultSuccess);
        EXPECT_EQ(sixteenEnabled, c.sixteenBitsOffered);
        // The dialog starts at 8 bits only where 16 are not offered.
        EXPECT_EQ(eightChecked, !c.sixteenBitsOffered);
        // A host of major version 2 stays at 8 bits, where transparency is offered.
        EXPECT_EQ(transparentEnabled, c.transparencyOffered);
        EXPECT_EQ(host.receiver.picture.depth, c.sixteenBitsOffered ? 16 : 8);
    }
    setHostVersionRecord(buildVersionRecord("8.0"));
}

TEST_F(DialogChoices, TheHistogramAxisIsRemembered)
{
    samples::writeUint8(path("small.fits"));
    PluginHost host(FITS_MODULE_PATH);
    std::vector<bool> linearAtStart;
    withUser(host, [&](ModalDialog& dialog) {
        // Recorded before the box is checked, so the first entry is the starting value and the
        // second is what the same host brought over from the first import.
        linearAtStart.push_back(dialog.item(53).checked);
        act(dialog, "check 53\nok");
    });
    ASSERT_EQ(host.importFile(path("small.fits")), resultSuccess);
    ASSERT_EQ(host.importFile(path("small.fits")), resultSuccess);
    EXPECT_EQ(linearAtStart, (std::vector<bool>{false, true}));
}

}  // namespace
