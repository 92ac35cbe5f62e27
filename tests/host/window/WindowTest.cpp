// tessary-host --window on an X server: the dialog's window lines up with
// the headless dialog, real input in it delivers what the same actions
// deliver headless, and the viewer shows and saves the picture received.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "DesktopSession.h"
#include "PluginHost.h"
#include "SampleFiles.h"
#include "VersionRecord.h"

namespace fs = std::filesystem;

namespace {

constexpr char dialogTitle[] = "^Tessary FITS Veyrant";
constexpr int32_t previewPane = 3;
constexpr int32_t histogramPane = 10;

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
        std::string text;
    };
    std::map<int32_t, Item> items;
    std::vector<Pixel> pixels;

    const LumoRect& bounds(int32_t number) const { return items.at(number).bounds; }
    Pixel pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

HeadlessDialog headlessDialog(const std::string& file)
{
    setHostVersionRecord(buildVersionRecord("8.0"));
    PluginHost host(FITS_MODULE_PATH);
    host.noInteraction = false;
    host.withDialogs = true;
    HeadlessDialog seen;
    host.dialogs.user = [&](ModalDialog& dialog) {
        const DialogImage& window = dialog.window();
        seen.title = dialog.title;
        seen.width = window.width();
        seen.height = window.height();
        for (int y = 0; y < window.height(); ++y)
            for (int x = 0; x < window.width(); ++x)
                seen.pixels.push_back(window.pixel(x, y));
        for (const auto& item : dialog.items())
            seen.items[item->number] = {item->kind, item->bounds, item->shown, item->text};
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
            << "the window tests need an X server; ctest runs each of them under xvfb-run";
        dir_ = fs::temp_directory_path() / ("fits-window-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        samples::writeDefaultStarField(path("starfield.fits"));
    }
    void TearDown() override { fs::remove_all(dir_); }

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
    Screenshot shot;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    do {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        shot = desktop::capture(window);
    } while ((differingPixels(shot, headless, previewPane) != 0 || differingPixels(shot, headless, histogramPane) != 0) &&
             std::chrono::steady_clock::now() < deadline);
    EXPECT_EQ(differingPixels(shot, headless, previewPane), 0) << "the preview";
    EXPECT_EQ(differingPixels(shot, headless, histogramPane), 0) << "the histogram";
    // Every other item shows something in its rectangle.
    for (const auto& [number, item] : headless.items) {
        bool blank = (item.kind == ItemKind::text || item.kind == ItemKind::centeredText) && item.text.empty();
        if (item.shown && !blank) {
            EXPECT_FALSE(uniform(shot, item.bounds)) << "item " << number;
        }
    }

    desktop::focus(window);
    desktop::xdotool("key Escape");
    EXPECT_EQ(host.wait(), 1);
}

TEST_F(Window, TypedLevelsAChoiceAndADragDeliverTheHeadlessPicture)
{
    HeadlessDialog layout = headlessDialog(path("starfield.fits"));
    const LumoRect& pane = layout.bounds(previewPane);
    std::string actions = writeActions(
        "choose 37 \"log(image + a)\"\n"
        "type 43 \"3.1\"\n"
        "type 45 \"3.4\"\n"
        "press 3 200 170\ndrag 3 150 120\ndrag 3 140 110\nrelease 3 140 110\n"
        "ok\n");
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
    // items' order, to the white edit, whose text it selects.
    click(layout, 43);
    desktop::xdotool("key ctrl+a type 3.1");
    desktop::xdotool("key Tab type 3.4");
    desktop::xdotool("key Return");
    auto at = [&](int x, int y) {
        return "mousemove --window " + window + " " + std::to_string(pane.left + x) + " " + std::to_string(pane.top + y);
    };
    desktop::xdotool(at(200, 170) + " mousedown 1 " + at(150, 120) + " " + at(140, 110) + " mouseup 1");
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
    std::string actions = writeActions("press 14 150 6\nrelease 14 150 6\n"
                                       "step 14 1\nstep 14 1\nstep 14 1\nstep 14 -1\nok\n");
    ASSERT_EQ(runHeadless({"import", path("starfield.fits"), "--actions", actions, "-o", path("headless.png")}), 0);
    ASSERT_EQ(runHeadless({"import", path("starfield.fits"), "--dialog", "-o", path("untouched.png")}), 0);

    HostProcess host({"import", path("starfield.fits"), "--window", "-o", path("window.png")}, directory(), "host.txt");
    window = desktop::findWindow(dialogTitle);
    desktop::focus(window);
    desktop::clickAt(window, white.left + 150, white.top + 6);
    desktop::xdotool("key Right Up Right Left");
    click(layout, 1);

    ASSERT_EQ(host.wait(), 0) << desktop::readFile(path("host.txt"));
    EXPECT_EQ(desktop::readFile(path("window.png")), desktop::readFile(path("headless.png")));
    EXPECT_NE(desktop::readFile(path("headless.png")), desktop::readFile(path("untouched.png")));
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

TEST_F(Window, SaveAsWritesWhatOutputWrites)
{
    for (const char* name : {"expected.png", "expected.pam"})
        ASSERT_EQ(runHeadless({"import", path("starfield.fits"), "--dialog", "-o", path(name)}), 0);

    // An actions file plays in the window too; this one presses OK.
    HostProcess host({"import", path("starfield.fits"), "--window", "--actions", writeActions("ok\n")}, directory(),
                     "host.txt");
    std::string viewer = desktop::findWindow("^starfield\\.fits$");
    // The name it suggests first, in the working directory, then one typed.
    for (std::string typed : {"", "starfield.pam"}) {
        desktop::focus(viewer);
        desktop::xdotool("key ctrl+s");
        std::string chooser = desktop::findWindow("^Save As");
        desktop::focus(chooser);
        if (!typed.empty())
            desktop::xdotool("key ctrl+a type " + typed);
        desktop::xdotool("key Return");
        waitForFile(path(typed.empty() ? "starfield.png" : typed));
    }
    desktop::focus(viewer);
    desktop::xdotool("key Escape");
    ASSERT_EQ(host.wait(), 0) << desktop::readFile(path("host.txt"));
    EXPECT_EQ(desktop::readFile(path("starfield.png")), desktop::readFile(path("expected.png")));
    EXPECT_EQ(desktop::readFile(path("starfield.pam")), desktop::readFile(path("expected.pam")));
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

}  // namespace
