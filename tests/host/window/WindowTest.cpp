// tessary-host --window on an X server: the dialog's window lines up with
// the headless dialog, real input in it delivers what the same actions
// deliver headless, and the viewer shows and saves the picture received.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "DesktopSession.h"
#include "ModuleDialogs.h"
#include "ModuleThreads.h"
#include "PluginHost.h"
#include "SampleFiles.h"
#include "UserAction.h"
#include "VersionRecord.h"

namespace fs = std::filesystem;

namespace {

constexpr char dialogTitle[] = "^Tessary FITS Veyrant";
constexpr int32_t previewPane = 3;
constexpr int32_t progressStrip = 4;
constexpr int32_t histogramPane = 10;
constexpr int32_t xValue = 31;
constexpr int32_t markWhite = 50;

// The import dialog as the headless dialog manager has it once its init
// has run, which is when the window first shows it.
struct HeadlessDialog {
    std::string title;
    int width = 0;
    int height = 0;
    struct Item {
        ItemKind kind;
        LumoRect bounds;
        bool shown;
        bool enabled;
        std::string text;
    };
    std::map<int32_t, Item> items;
    std::vector<Pixel> pixels;

    const LumoRect& bounds(int32_t number) const { return items.at(number).bounds; }
    Pixel pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// actions, when given, are done first.
HeadlessDialog headlessDialog(const std::string& file, const std::string& actions = "")
{
    setHostVersionRecord(buildVersionRecord("8.0"));
    PluginHost host(FITS_MODULE_PATH);
    host.noInteraction = false;
    host.withDialogs = true;
    HeadlessDialog seen;
    host.dialogs.user = [&](ModalDialog& dialog) {
        std::istringstream lines(actions);
        for (const UserAction& action : parseUserActions(lines, "headless"))
            dialog.perform(action);
        const DialogImage& window = dialog.window();
        seen.title = dialog.title;
        seen.width = window.width();
        seen.height = window.height();
        for (int y = 0; y < window.height(); ++y)
            for (int x = 0; x < window.width(); ++x)
                seen.pixels.push_back(window.pixel(x, y));
        for (const auto& item : dialog.items())
            seen.items[item->number] = {item->kind, item->bounds, item->shown, item->enabled, item->text};
        dialog.perform(UserAction(UserAction::Kind::cancel));
    };
    host.importFile(file);
    return seen;
}

int centreX(const LumoRect& bounds)
{
    return (bounds.left + bounds.right) / 2;
}

int centreY(const LumoRect& bounds)
{
    return (bounds.top + bounds.bottom) / 2;
}

// Pixels of the item's rectangle that differ between the window and the headless dialog.
int differingPixels(const Screenshot& shot, const HeadlessDialog& headless, int32_t number)
{
    const LumoRect& bounds = headless.bounds(number);
    int differing = 0;
    for (int y = bounds.top; y < bounds.bottom; ++y) {
        for (int x = bounds.left; x < bounds.right; ++x) {
            const uint8_t* shown = shot.at(x, y);
            Pixel expected = headless.pixel(x, y);
            if (shown[0] != expected.red || shown[1] != expected.green || shown[2] != expected.blue)
                ++differing;
        }
    }
    return differing;
}

bool uniform(const Screenshot& shot, const LumoRect& bounds)
{
    for (int y = bounds.top; y < bounds.bottom; ++y)
        for (int x = bounds.left; x < bounds.right; ++x)
            if (!std::equal(shot.at(x, y), shot.at(x, y) + 3, shot.at(bounds.left, bounds.top)))
                return false;
    return true;
}

bool sameRect(const Screenshot& one, const Screenshot& other, const LumoRect& bounds)
{
    for (int y = bounds.top; y < bounds.bottom; ++y)
        if (!std::equal(one.at(bounds.left, y), one.at(bounds.right, y), other.at(bounds.left, y)))
            return false;
    return true;
}

// The darkest red, green or blue in the rectangle.
int darkest(const Screenshot& shot, const LumoRect& bounds)
{
    int least = 255;
    for (int y = bounds.top; y < bounds.bottom; ++y)
        for (int x = bounds.left; x < bounds.right; ++x)
            least = std::min({least, int{shot.at(x, y)[0]}, int{shot.at(x, y)[1]}, int{shot.at(x, y)[2]}});
    return least;
}

void waitForFile(const std::string& path)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(path)) {
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error(path + " was not written within a minute");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

class Window : public testing::Test {
protected:
    void SetUp() override
    {
        const char* display = std::getenv("DISPLAY");
        ASSERT_TRUE(display != nullptr && *display != '\0')
            << "the window tests need an X server; ctest runs each of them under on-x-server.sh";
        // The server may have died since it gave its number.
        try {
            desktop::run("xdotool getdisplaygeometry");
        } catch (const std::runtime_error& error) {
            FAIL() << "no X server answers on DISPLAY=" << display << ": " << error.what();
        }
        dir_ = fs::temp_directory_path() / ("fits-window-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        samples::writeDefaultStarField(path("starfield.fits"));
    }
    void TearDown() override
    {
        // What the host said is the first clue to a window that never came.
        if (HasFailure() && fs::exists(path("host.txt")))
            std::cerr << "tessary-host's output:\n" << desktop::readFile(path("host.txt"));
        fs::remove_all(dir_);
    }

    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::string directory() const { return dir_.string(); }

    std::string writeActions(const std::string& lines) const
    {
        std::ofstream(path("actions.txt")) << lines;
        return path("actions.txt");
    }

    // tessary-host without a window, to its end.
    int runHeadless(const std::vector<std::string>& arguments) const
    {
        return HostProcess(arguments, directory(), "headless.txt", "").wait();
    }

    // A person's click in the middle of an item.
    void click(const HeadlessDialog& layout, int32_t number) const
    {
        desktop::clickAt(window, centreX(layout.bounds(number)), centreY(layout.bounds(number)));
    }

    // The window once the module's panes show what the headless dialog
    // shows in them and done() holds, or as it is after 30 s.
    Screenshot shownOnceDrawn(const HeadlessDialog& headless, const std::vector<int32_t>& panes,
                              const std::function<bool(const Screenshot&)>& done = nullptr) const
    {
        Screenshot shot;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            shot = desktop::capture(window);
            bool drawn = std::all_of(panes.begin(), panes.end(),
                                     [&](int32_t pane) { return differingPixels(shot, headless, pane) == 0; });
            if ((drawn && (!done || done(shot))) || std::chrono::steady_clock::now() > deadline)
                return shot;
        }
    }

    std::string window;

private:
    fs::path dir_;
};

TEST_F(Window, ItemsLieWhereTheHeadlessDialogHasThem)
{
    HeadlessDialog headless = headlessDialog(path("starfield.fits"));
    HostProcess host({"import", path("starfield.fits"), "--window", "-o", path("out.png")}, directory(), "host.txt");
    window = desktop::findWindow(dialogTitle);
    EXPECT_EQ(desktop::windowName(window), headless.title);
    ASSERT_EQ(desktop::windowSize(window), std::to_string(headless.width) + "x" + std::to_string(headless.height));

    // The module's own drawing reaches the screen as the headless dialog has it, once drawn.
    Screenshot shot = shownOnceDrawn(headless, {previewPane, histogramPane});
    EXPECT_EQ(differingPixels(shot, headless, previewPane), 0) << "the preview";
    EXPECT_EQ(differingPixels(shot, headless, histogramPane), 0) << "the histogram";
    // Every other item shows something in its rectangle.
    for (const auto& [number, item] : headless.items) {
        bool blank = (item.kind == ItemKind::text || item.kind == ItemKind::centeredText) && item.text.empty();
        if (item.shown && !blank) {
            EXPECT_FALSE(uniform(shot, item.bounds)) << "item " << number;
        }
    }
    // Disabled items are greyed: on a file without undefined pixels, the
    // null values' "Black" against the channels' "8 bit".
    ASSERT_FALSE(headless.items.at(56).enabled);
    ASSERT_TRUE(headless.items.at(41).enabled);
    auto label = [&](int32_t number) {
        LumoRect bounds = headless.bounds(number);
        bounds.left += 20;  // past the button itself
        return bounds;
    };
    EXPECT_GT(darkest(shot, label(56)), darkest(shot, label(41)) + 40);

    desktop::focus(window);
    desktop::xdotool("key Escape");
    EXPECT_EQ(host.wait(), 1);
}

TEST_F(Window, TypedLevelsAChoiceAndADragDeliverTheHeadlessPicture)
{
    HeadlessDialog layout = headlessDialog(path("starfield.fits"));
    const LumoRect& pane = layout.bounds(previewPane);
    const std::string drags = "choose 37 \"log(image + a)\"\n"
                              "type 43 \"3.1\"\n"
                              "type 45 \"3.4\"\n"
                              "click 7\n"
                              "press 3 200 170\ndrag 3 150 120\nrelease 3 150 120\n"
                              "press 3 150 120\ndrag 3 140 110\nrelease 3 140 110\n"
                              "click 41\n";
    const std::string moves = drags + "click 50\n";
    HeadlessDialog dragged = headlessDialog(path("starfield.fits"), moves);
    ASSERT_NE(dragged.pixels, headlessDialog(path("starfield.fits"), drags).pixels) << "the white marks go";
    HeadlessDialog moved = headlessDialog(path("starfield.fits"), moves + "move 3 100 80\n");
    ASSERT_NE(dragged.items.at(xValue).text, moved.items.at(xValue).text) << "the move changes the readout";
    std::string actions = writeActions(moves + "ok\n");
    ASSERT_EQ(runHeadless({"import", path("starfield.fits"), "--actions", actions, "-o", path("headless.png")}), 0);
    ASSERT_EQ(runHeadless({"import", path("starfield.fits"), "--dialog", "-o", path("untouched.png")}), 0);

    HostProcess host({"import", path("starfield.fits"), "--window", "-o", path("window.png")}, directory(), "host.txt");
    window = desktop::findWindow(dialogTitle);
    desktop::focus(window);
    // The list opens under the pointer; the keys pick the next entry.
    click(layout, 37);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    desktop::xdotool("key Down Return");
    // Black is committed as the focus leaves it: Tab moves on, in the
    // items' order, to the white edit, whose text it selects. White is
    // black's text copied, pasted over that and mended at the caret.
    click(layout, 43);
    desktop::xdotool("key ctrl+a type 3.1");
    desktop::xdotool("key ctrl+a ctrl+c Tab ctrl+v BackSpace type 4");
    desktop::xdotool("key Return");
    auto at = [&](int x, int y) {
        return "mousemove --window " + window + " " + std::to_string(pane.left + x) + " " + std::to_string(pane.top + y);
    };
    // Zoomed in, so that the drag pans the preview.
    click(layout, 7);
    // A drag paced as a hand moves, each move a drag of its own; then a
    // fast one, whose move the toolkit folds into the release.
    desktop::xdotool(at(200, 170) + " mousedown 1 sleep 0.2 " + at(150, 120) + " sleep 0.2 mouseup 1 sleep 0.2");
    desktop::xdotool("mousedown 1 " + at(140, 110) + " mouseup 1");
    click(layout, 41);
    click(layout, markWhite);
    // The module's trackers saw what they see headless: the preview pans
    // alike, and a move over it changes the readout.
    Screenshot afterDrag = shownOnceDrawn(moved, {previewPane});
    EXPECT_EQ(differingPixels(afterDrag, dragged, previewPane), 0) << "the preview after the drag";
    desktop::xdotool(at(100, 80));
    Screenshot afterMove = shownOnceDrawn(moved, {previewPane}, [&](const Screenshot& shot) {
        return !sameRect(shot, afterDrag, layout.bounds(xValue));
    });
    EXPECT_FALSE(sameRect(afterMove, afterDrag, layout.bounds(xValue))) << "the X readout";
    click(layout, 1);

    ASSERT_EQ(host.wait(), 0) << desktop::readFile(path("host.txt"));
    EXPECT_EQ(desktop::readFile(path("window.png")), desktop::readFile(path("headless.png")));
    EXPECT_NE(desktop::readFile(path("headless.png")), desktop::readFile(path("untouched.png")))
        << "the actions change the picture";
}

TEST_F(Window, SliderClicksAndArrowKeysDeliverTheHeadlessPicture)
{
    HeadlessDialog layout = headlessDialog(path("starfield.fits"));
    const LumoRect& white = layout.bounds(14);
    const LumoRect& black = layout.bounds(13);
    std::string actions = writeActions("press 14 150 6\nrelease 14 150 6\n"
                                       "step 14 1\nstep 14 1\nstep 14 1\nstep 14 -1\n"
                                       "press 13 20 6\ndrag 13 60 6\nrelease 13 60 6\nok\n");
    ASSERT_EQ(runHeadless({"import", path("starfield.fits"), "--actions", actions, "-o", path("headless.png")}), 0);
    ASSERT_EQ(runHeadless({"import", path("starfield.fits"), "--dialog", "-o", path("untouched.png")}), 0);

    HostProcess host({"import", path("starfield.fits"), "--window", "-o", path("window.png")}, directory(), "host.txt");
    window = desktop::findWindow(dialogTitle);
    desktop::focus(window);
    desktop::clickAt(window, white.left + 150, white.top + 6);
    desktop::xdotool("key Right Up Right Left");
    // A fast drag, which the toolkit hands over as a press and a release elsewhere.
    auto at = [&](int x) {
        return "mousemove --window " + window + " " + std::to_string(black.left + x) + " " + std::to_string(black.top + 6);
    };
    desktop::xdotool(at(20) + " mousedown 1 " + at(60) + " mouseup 1");
    click(layout, 1);

    ASSERT_EQ(host.wait(), 0) << desktop::readFile(path("host.txt"));
    EXPECT_EQ(desktop::readFile(path("window.png")), desktop::readFile(path("headless.png")));
    EXPECT_NE(desktop::readFile(path("headless.png")), desktop::readFile(path("untouched.png")));
}

// A burst of a person's 30 quick presses of Right on the black slider of a
// large frame under the slowest function, on 2 threads: the window takes
// the presses that came during a render as one step and renders only the
// last state, which is what the 30 steps give headless. So with levels
// typed one after the other into an edit: the last one counts.
TEST_F(Window, ABurstOfStepsOrTypedLevelsSettlesAtOnceWhereTheyEndHeadless)
{
    constexpr int presses = 30;
    HeadlessDialog layout = headlessDialog(path("starfield.fits"));
    const LumoRect& black = layout.bounds(importItem::blackSlider);
    samples::writeStarField(path("large.fits"), 2048, 2048, samples::StarFieldFormat::Float32);
    const std::string clickOnBlack = "press 13 60 " + std::to_string(centreY(black) - black.top) +
                                     "\nrelease 13 60 " + std::to_string(centreY(black) - black.top) + "\n";
    std::string steps;
    for (int i = 0; i < presses; ++i)
        steps += "step 13 1\n";
    const std::string whites[] = {"0.6", "0.62", "0.64"};
    std::string typed;
    for (const std::string& white : whites)
        typed += "type 45 \"" + white + "\"\n";
    // The headless dialog in this process on 2 threads as well; it takes the
    // steps one by one, as the window did before it folded them.
    setenv(moduleThreadsVariable, "2", 1);
    const std::string loglog = "choose 37 \"log(log(image + a))\"\n";
    HeadlessDialog clicked = headlessDialog(path("large.fits"), loglog + clickOnBlack);
    auto started = std::chrono::steady_clock::now();
    HeadlessDialog stepped = headlessDialog(path("large.fits"), loglog + clickOnBlack + steps);
    const std::chrono::duration<double> oneByOne = std::chrono::steady_clock::now() - started;
    HeadlessDialog whitened = headlessDialog(path("large.fits"), loglog + clickOnBlack + steps + typed);
    ASSERT_NE(stepped.pixels, clicked.pixels);
    ASSERT_NE(whitened.pixels, stepped.pixels);
    ASSERT_EQ(runHeadless({"--threads", "2", "import", path("large.fits"), "--stretch", "loglog", "--actions",
                           writeActions(clickOnBlack + steps + typed + "ok\n"), "-o", path("headless.png")}),
              0);

    HostProcess host({"--threads", "2", "import", path("large.fits"), "--window", "--stretch", "loglog", "-o",
                      path("window.png")},
                     directory(), "host.txt");
    window = desktop::findWindow(dialogTitle);
    desktop::focus(window);
    desktop::clickAt(window, black.left + 60, centreY(black));
    shownOnceDrawn(clicked, {previewPane, histogramPane});
    std::string rights;
    for (int i = 0; i < presses; ++i)
        rights += " Right";
    desktop::xdotool("key --delay 12" + rights);
    started = std::chrono::steady_clock::now();
    Screenshot shot;
    auto shows = [&](const HeadlessDialog& expected) {
        shot = desktop::capture(window);
        return differingPixels(shot, expected, previewPane) == 0 && differingPixels(shot, expected, histogramPane) == 0;
    };
    while (!shows(stepped) && std::chrono::steady_clock::now() - started < std::chrono::seconds(120))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::chrono::duration<double> settled = std::chrono::steady_clock::now() - started;
    std::cout << presses << " presses on 2 threads: settled " << settled.count() << " s after the last; "
              << "the same steps one by one headless: " << oneByOne.count() << " s\n";
    EXPECT_EQ(differingPixels(shot, stepped, previewPane), 0) << "the preview";
    EXPECT_EQ(differingPixels(shot, stepped, histogramPane), 0) << "the histogram";
    // One render after another would take about as long as headless.
    EXPECT_LT(settled.count(), oneByOne.count() / 3);

    // The levels as keys (xdotool's "type" takes the rest of its line), in
    // three bursts about a render apart, the second ending on the selection
    // that the third replaces: the answer to a level may come while the
    // person selects and types the next one.
    auto keys = [](const std::string& level) {
        std::string named;
        for (char c : level)
            named += c == '.' ? std::string(" period") : " " + std::string(1, c);
        return named;
    };
    click(layout, importItem::whiteEdit);
    desktop::xdotool("key --delay 0 ctrl+a" + keys(whites[0]) + " Return");
    desktop::xdotool("key --delay 0 ctrl+a" + keys(whites[1]) + " Return ctrl+a");
    std::this_thread::sleep_for(oneByOne / presses);
    desktop::xdotool("key --delay 0" + keys(whites[2]) + " Return");
    shot = shownOnceDrawn(whitened, {previewPane, histogramPane});
    EXPECT_EQ(differingPixels(shot, whitened, previewPane), 0) << "the preview after the typed levels";
    click(layout, 1);
    ASSERT_EQ(host.wait(), 0) << desktop::readFile(path("host.txt"));
    EXPECT_TRUE(desktop::readFile(path("window.png")) == desktop::readFile(path("headless.png")))
        << "the picture differs from the headless one";
}

// The wheel over the preview zooms it as the module's + and - do, with the
// clicks it stands for, and only there.
TEST_F(Window, TheWheelOverThePreviewClicksTheZoomButtons)
{
    HeadlessDialog layout = headlessDialog(path("starfield.fits"));
    const LumoRect& pane = layout.bounds(previewPane);
    const std::string zoomedIn = "click 7\nclick 7\n";
    HeadlessDialog in = headlessDialog(path("starfield.fits"), zoomedIn);
    HeadlessDialog inThenOut = headlessDialog(path("starfield.fits"), zoomedIn + "click 5\n");
    ASSERT_NE(in.pixels, layout.pixels);
    ASSERT_NE(inThenOut.pixels, in.pixels);
    ASSERT_EQ(runHeadless({"import", path("starfield.fits"), "--actions", writeActions(zoomedIn + "click 5\nok\n"),
                           "-o", path("headless.png")}),
              0);

    HostProcess host({"import", path("starfield.fits"), "--window", "-o", path("window.png")}, directory(), "host.txt");
    window = desktop::findWindow(dialogTitle);
    desktop::focus(window);
    shownOnceDrawn(layout, {previewPane});
    // Over the histogram it does nothing.
    desktop::xdotool("mousemove --window " + window + " " + std::to_string(centreX(layout.bounds(histogramPane))) +
                     " " + std::to_string(centreY(layout.bounds(histogramPane))) + " click 4");
    desktop::xdotool("mousemove --window " + window + " " + std::to_string(centreX(pane)) + " " +
                     std::to_string(centreY(pane)) + " click 4 click 4");
    Screenshot shot = shownOnceDrawn(in, {previewPane});
    EXPECT_EQ(differingPixels(shot, in, previewPane), 0) << "wheel turned away: zoomed in twice";
    desktop::xdotool("click 5");
    shot = shownOnceDrawn(inThenOut, {previewPane});
    EXPECT_EQ(differingPixels(shot, inThenOut, previewPane), 0) << "turned back: zoomed out";
    click(layout, 1);
    ASSERT_EQ(host.wait(), 0) << desktop::readFile(path("host.txt"));
    EXPECT_TRUE(desktop::readFile(path("window.png")) == desktop::readFile(path("headless.png")))
        << "the picture differs from the headless one";
}

// The module's alert shows in a message box as it comes, and the terminal
// reads as it does headless.
TEST_F(Window, TheModulesAlertShowsInAMessageBox)
{
    samples::writeTableOnly(path("table.fits"));
    ASSERT_EQ(runHeadless({"import", path("table.fits"), "--dialog"}), 1);
    HostProcess host({"import", path("table.fits"), "--window"}, directory(), "host.txt");
    std::string alert = desktop::findWindow("^tessary-host$");
    Screenshot shot = desktop::capture(alert);
    EXPECT_GT(shot.width, 300);
    EXPECT_FALSE(uniform(shot, {0, 0, shot.width, shot.height / 2}));
    desktop::focus(alert);
    desktop::xdotool("key Return");
    EXPECT_EQ(host.wait(), 1);
    std::string output = desktop::readFile(path("host.txt"));
    EXPECT_EQ(output, desktop::readFile(path("headless.txt")));
    EXPECT_NE(output.find("doesn't contain any supported images"), std::string::npos) << output;
}

TEST_F(Window, EscapeCancelsAndWritesNothing)
{
    HostProcess host({"import", path("starfield.fits"), "--window", "-o", path("out.png")}, directory(), "host.txt");
    window = desktop::findWindow(dialogTitle);
    desktop::focus(window);
    desktop::xdotool("key Escape");
    EXPECT_EQ(host.wait(), 1);
    std::string output = desktop::readFile(path("host.txt"));
    EXPECT_NE(output.find("selector 2 (start read): result -128 (cancelled)"), std::string::npos) << output;
    EXPECT_NE(output.find("tessary-host: " + path("starfield.fits") + ": cancelled (result -128)\n"), std::string::npos)
        << output;
    EXPECT_FALSE(fs::exists(path("out.png")));
}

TEST_F(Window, SaveAsTakesTheOfferedNameOrATypedPath)
{
    for (const char* name : {"expected.png", "expected.pam"})
        ASSERT_EQ(runHeadless({"import", path("starfield.fits"), "--dialog", "-o", path(name)}), 0);
    fs::create_directories(path("relative"));
    fs::create_directories(path("absolute"));

    // An actions file plays in the window too; this one presses OK.
    HostProcess host({"import", path("starfield.fits"), "--window", "--actions", writeActions("ok\n")}, directory(),
                     "host.txt");
    std::string viewer = desktop::findWindow("^starfield\\.fits$");
    auto saveAs = [&](const std::string& typed) {
        desktop::focus(viewer);
        desktop::xdotool("key ctrl+s");
        std::string chooser = desktop::findWindow("^Save As");
        desktop::focus(chooser);
        if (!typed.empty())
            desktop::xdotool("key ctrl+a type " + typed);
        desktop::xdotool("key Return");
    };
    // The name it offers first, in the working directory; then names typed,
    // relative to the working directory or absolute.
    const struct {
        std::string typed;
        std::string written;
        const char* expected;
    } saves[] = {{"", "starfield.png", "expected.png"},
                 {"starfield.pam", "starfield.pam", "expected.pam"},
                 {"relative/typed.png", "relative/typed.png", "expected.png"},
                 {path("absolute/typed.pam"), "absolute/typed.pam", "expected.pam"}};
    for (const auto& save : saves) {
        saveAs(save.typed);
        waitForFile(path(save.written));
    }
    // A save that fails says why in a message box, which Return closes.
    saveAs(path("missing/typed.png"));
    std::string alert = desktop::findWindow("^tessary-host$");
    EXPECT_FALSE(uniform(desktop::capture(alert), {0, 0, 100, 50}));
    desktop::focus(alert);
    desktop::xdotool("key Return");
    desktop::focus(viewer);
    desktop::xdotool("key Escape");
    ASSERT_EQ(host.wait(), 0) << desktop::readFile(path("host.txt"));
    for (const auto& save : saves)
        EXPECT_TRUE(desktop::readFile(path(save.written)) == desktop::readFile(path(save.expected))) << save.written;
    std::string output = desktop::readFile(path("host.txt"));
    EXPECT_NE(output.find("tessary-host: the picture was not saved: cannot write " + path("missing/typed.png")),
              std::string::npos)
        << output;
    EXPECT_NE(output.find(": No such file or directory\n"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(path("missing")));
}

TEST_F(Window, ViewerDrawsTransparencyOverACheckerboard)
{
    // 10 x 5 pixels, the left half undefined: fitted into the viewer at 42
    // times, each half fills a square.
    std::vector<double> values;
    for (int i = 0; i < 50; ++i)
        values.push_back(i % 10 < 5 ? std::numeric_limits<double>::quiet_NaN() : 100.0);
    samples::writeImage(path("half.fits"), -32, {10, 5}, values);
    // The choice is made in the window, which leaves OK to the person.
    HostProcess host({"import", path("half.fits"), "--window", "--nulls", "transparent"}, directory(), "host.txt");
    window = desktop::findWindow(dialogTitle);
    desktop::focus(window);
    desktop::xdotool("key Return");
    std::string viewer = desktop::findWindow("^half\\.fits$");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot shot = desktop::capture(viewer);

    // Its drawing area lies below a toolbar of 30 pixels and is 420 x 210 at first.
    constexpr int top = 30;
    constexpr int half = 210;
    ASSERT_EQ(shot.width, 2 * half);
    ASSERT_EQ(shot.height, top + half);
    int wrong = 0;
    for (int y = 0; y < half; ++y) {
        for (int x = 0; x < half; ++x) {
            uint8_t expected = ((x / 8 + y / 8) & 1) != 0 ? 153 : 204;
            const uint8_t* shown = shot.at(x, top + y);
            wrong += shown[0] != expected || shown[1] != expected || shown[2] != expected;
        }
    }
    EXPECT_EQ(wrong, 0) << "the undefined pixel shows the checkerboard";
    EXPECT_TRUE(uniform(shot, {half, top, 2 * half, top + half})) << "the defined one is opaque";
    EXPECT_NE(shot.at(half, top)[0], 204);
    EXPECT_NE(shot.at(half, top)[0], 153);

    desktop::focus(viewer);
    desktop::xdotool("key Escape");
    EXPECT_EQ(host.wait(), 0) << desktop::readFile(path("host.txt"));
}

TEST_F(Window, TheProgressStripMovesWhileTheStretchRuns)
{
    HeadlessDialog layout = headlessDialog(path("starfield.fits"));
    const LumoRect& strip = layout.bounds(progressStrip);
    // Large enough, on one thread, that a change of stretch function takes
    // the better part of a second.
    samples::writeStarField(path("large.fits"), 2048, 2048, samples::StarFieldFormat::Float32);
    HostProcess host({"--threads", "1", "import", path("large.fits"), "--window", "-o", path("out.png")}, directory(),
                     "host.txt");
    window = desktop::findWindow(dialogTitle);
    desktop::focus(window);
    constexpr uint8_t highlight[] = {0, 120, 215};
    auto filledAt = [&](const Screenshot& shot, int x) {
        return std::equal(highlight, highlight + 3, shot.at(x, (strip.top + strip.bottom) / 2));
    };
    ASSERT_FALSE(filledAt(desktop::capture(window), strip.left + 1)) << "hidden between passes";
    click(layout, 37);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    desktop::xdotool("key Down Return");
    // The pass holds up the window's events; only the module's immediate
    // repaints can show the strip part filled.
    int partFilled = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        Screenshot shot = desktop::capture(window);
        bool shown = filledAt(shot, strip.left + 1);
        partFilled += shown && !filledAt(shot, strip.right - 2);
        if ((!shown && partFilled > 0) || std::chrono::steady_clock::now() > deadline)
            break;
    }
    EXPECT_GT(partFilled, 0) << "no picture of the window showed the strip part filled";
    desktop::xdotool("key Escape");
    EXPECT_EQ(host.wait(), 1) << desktop::readFile(path("host.txt"));
}

TEST_F(Window, ViewerFitsZoomsAndShowsOneToOne)
{
    // 10 x 5 pixels, a ramp from black: none of them the grey around the picture.
    std::vector<double> values;
    for (int i = 0; i < 50; ++i)
        values.push_back(i);
    samples::writeImage(path("ramp.fits"), -32, {10, 5}, values);
    HostProcess host({"import", path("ramp.fits"), "--window", "--actions", writeActions("ok\n")}, directory(),
                     "host.txt");
    std::string viewer = desktop::findWindow("^ramp\\.fits$");
    desktop::focus(viewer);
    // The rectangle of the canvas, below its toolbar, that shows the picture.
    constexpr int top = 30;
    constexpr uint8_t outside = 64;
    auto shownSize = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Screenshot shot = desktop::capture(viewer);
        int left = shot.width, right = -1, upper = shot.height, lower = -1;
        for (int y = top; y < shot.height; ++y) {
            for (int x = 0; x < shot.width; ++x) {
                if (shot.at(x, y)[0] != outside) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    upper = std::min(upper, y);
                    lower = std::max(lower, y);
                }
            }
        }
        return std::to_string(right - left + 1) + "x" + std::to_string(lower - upper + 1);
    };
    EXPECT_EQ(shownSize(), "420x210") << "fitted";
    const std::pair<const char*, const char*> steps[] = {
        {"1", "10x5"}, {"plus", "20x10"}, {"plus", "40x20"}, {"minus", "20x10"}, {"f", "420x210"}};
    for (const auto& [key, size] : steps) {
        desktop::xdotool(std::string("key ") + key);
        EXPECT_EQ(shownSize(), size) << "after " << key;
    }
    desktop::xdotool("key Escape");
    EXPECT_EQ(host.wait(), 0) << desktop::readFile(path("host.txt"));
}

TEST_F(Window, TheViewersWheelZoomsAboutThePointer)
{
    // A ramp of 10 x 5 pixels, each its own grey, enlarged 42 times to fit
    // (at most 64 times): canvas point (273, 147) shows pixel (6, 3).
    std::vector<double> values;
    for (int i = 0; i < 50; ++i)
        values.push_back(i);
    samples::writeImage(path("ramp.fits"), -32, {10, 5}, values);
    HostProcess host({"import", path("ramp.fits"), "--window", "--actions", writeActions("ok\n")}, directory(),
                     "host.txt");
    std::string viewer = desktop::findWindow("^ramp\\.fits$");
    desktop::focus(viewer);
    constexpr int top = 30;
    constexpr int pointerX = 273;
    constexpr int pointerY = top + 147;
    // The grey under the pointer, and how far it reaches across.
    auto underPointer = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Screenshot shot = desktop::capture(viewer);
        const uint8_t grey = shot.at(pointerX, pointerY)[0];
        int left = pointerX, right = pointerX;
        while (left > 0 && shot.at(left - 1, pointerY)[0] == grey)
            --left;
        while (right + 1 < shot.width && shot.at(right + 1, pointerY)[0] == grey)
            ++right;
        return std::make_pair(int{grey}, right - left + 1);
    };
    const auto [fitted, fittedWidth] = underPointer();
    EXPECT_EQ(fittedWidth, 42) << "a small picture opens enlarged to fit";
    // Zoomed about the centre, 64 and 16 times would show pixels 5 and 8 there.
    desktop::xdotool("mousemove --window " + viewer + " " + std::to_string(pointerX) + " " + std::to_string(pointerY));
    const std::pair<const char*, int> turns[] = {{"click 4", 64}, {"click 4", 64}, {"click 5", 32}, {"click 5", 16}};
    for (const auto& [turn, width] : turns) {
        desktop::xdotool(turn);
        EXPECT_EQ(underPointer(), std::make_pair(fitted, width)) << "after " << turn;
    }
    // Over the toolbar the wheel does nothing.
    desktop::xdotool("mousemove --window " + viewer + " 300 10 click 4");
    EXPECT_EQ(underPointer(), std::make_pair(fitted, 16)) << "after a turn over the toolbar";
    desktop::xdotool("key Escape");
    EXPECT_EQ(host.wait(), 0) << desktop::readFile(path("host.txt"));
}

TEST_F(Window, AboutBoxClosesOnAClick)
{
    HostProcess host({"about", "--window"}, directory(), "host.txt");
    window = desktop::findWindow("^FITS Format UI - About$");
    desktop::clickAt(window, 300, 200);
    EXPECT_EQ(host.wait(), 0) << desktop::readFile(path("host.txt"));
    EXPECT_NE(desktop::readFile(path("host.txt")).find("dialog 16000 \"FITS Format UI - About\""), std::string::npos)
        << desktop::readFile(path("host.txt"));
}

TEST_F(Window, WithoutADisplayTheHostSaysSo)
{
    struct Case {
        std::string display;
        std::string message;
    };
    for (const Case& c : {Case{"", "tessary-host: --window needs an X display (DISPLAY is not set)\n"},
                          Case{":4095", "tessary-host: cannot open the X display \":4095\"\n"}}) {
        HostProcess host({"import", path("starfield.fits"), "--window", "-o", path("out.png")}, directory(), "host.txt",
                         c.display);
        EXPECT_EQ(host.wait(), 2) << c.display;
        std::string output = desktop::readFile(path("host.txt"));
        EXPECT_EQ(output.substr(output.find("tessary-host:")), c.message);
        EXPECT_FALSE(fs::exists(path("out.png")));
    }
}

// When the X server goes away, the host says so in its own words and ends
// with the code of a host that could not go on.
TEST_F(Window, ALostDisplayEndsTheHostSayingSo)
{
    XServer server;
    HostProcess host({"import", path("starfield.fits"), "--window", "-o", path("out.png")}, directory(), "host.txt",
                     server.display());
    desktop::run("env DISPLAY=" + server.display() + " xdotool search --sync --onlyvisible --name '" +
                 std::string(dialogTitle) + "'");
    server.end();
    EXPECT_EQ(host.wait(), 2);
    std::string output = desktop::readFile(path("host.txt"));
    EXPECT_EQ(output.substr(output.find("tessary-host:")),
              "tessary-host: lost the X display \"" + server.display() +
                  "\"; the X server went away or closed the connection\n");
    EXPECT_FALSE(fs::exists(path("out.png")));
}

}  // namespace
