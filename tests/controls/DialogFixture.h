// A fixture for the dialog's control groups: a FITS file written in code
// and opened as the read handler would, with the fake host as the import's
// host, and the import dialog shown by the stand-in host's dialog manager in
// this process, with the dialog's group inits as its init and the test as
// its user.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DialogChoices.h"
#include "FakeHost.h"
#include "FitsFixture.h"
#include "FitsImage.h"
#include "HostServices.h"
#include "ModuleDialogs.h"
#include "NullValueMode.h"
#include "StandInDialogs.h"

// One image HDU of a test file: its samples in file order.
struct TestImage {
    int bitpix;
    std::vector<long> axes;
    std::vector<double> values;
};

// What the module drew on one item through the Drawer suite.
struct DrawnItem {
    int lines = 0;
    int clears = 0;
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the images into one file, opens it and loads image 1, plane 1.
    void openFile(const std::vector<TestImage>& images);
    // Shows the import dialog, whose init runs the group inits as
    // the dialog's init procedure does (OK and Cancel aside, which the
    // dialog frame owns); user acts on it while it is open, and the
    // fixture closes it afterwards if user left it open.
    void runInit(const std::function<void()>& user);

    FitsImage& image() { return fitsImage; }
    // The dialog while runInit's user runs.
    ModalDialog& dialog() { return *dialogs.current(); }
    DialogItem& item(int32_t number) { return dialog().item(number); }
    // What the item shows.
    std::string shownText(int32_t number) { return item(number).text; }
    std::vector<std::string> entryTexts(int32_t number);
    int32_t selectedIndex(int32_t number);

    // The user's actions, as the dialog manager performs them.
    void choose(int32_t number, int32_t index);
    void type(int32_t number, const std::string& text);
    void click(int32_t number);
    // The pointer at x, halfway down the item.
    void press(int32_t number, int32_t x);
    void drag(int32_t number, int32_t x);
    void release(int32_t number, int32_t x);
    // The item painted by its draw procedure.
    DrawnItem draw(int32_t number);

    // How often the preview was asked to redraw: once per refresh.
    int previewRedraws() { return item(previewPaneItem).redrawRequests; }
    int histogramRedraws() { return item(histogramPaneItem).redrawRequests; }

    static constexpr int32_t previewPaneItem = importItem::previewPane;
    static constexpr int32_t histogramPaneItem = importItem::histogramPane;

    TempDir dir;
    std::string path;
    FakeHost host;
    HostServices services;
    StandInDialogs dialogs;
    // As the first import of a module finds them.
    DialogChoices choices = {1, 1, 1, 1, 0};
    FitsImage fitsImage;
    NullValueMode nullValueMode = nullsTransparent;
};

// 0, 1, ... count - 1, plus offset.
std::vector<double> ramp(int count, double offset = 0.0);
