// A fixture for the dialog's control groups: a FITS file written in code
// and opened by a plug-in object as the read handler would, the fake
// dialog manager, and the dialog's init run over them group by group in
// the import dialog's order.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FakeDialog.h"
#include "FakeHost.h"
#include "FitsFixture.h"
#include "FitsFormatPlugin.h"
#include "PersistentOptions.h"
#include "ModuleDialogs.h"

// One image HDU of a test file: its samples in file order.
struct TestImage {
    int bitpix;
    std::vector<long> axes;
    std::vector<double> values;
};

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the images into one file, opens it and loads image 1, plane 1.
    void openFile(const std::vector<TestImage>& images);
    // Runs the sixteen group inits as the dialog's init procedure does
    // (OK and Cancel aside, which the dialog frame owns).
    void runInit();

    FitsImage& image() { return plugin.image; }
    // How often the preview was asked to redraw: once per refresh.
    int previewRedraws() { return fake.item(previewPaneItem).redrawRequests; }
    int histogramRedraws() { return fake.item(histogramPaneItem).redrawRequests; }

    static constexpr int32_t previewPaneItem = importItem::previewPane;
    static constexpr int32_t histogramPaneItem = importItem::histogramPane;

    TempDir dir;
    std::string path;
    FakeHost host;
    FakeDialog fake;
    PersistentOptions options = initialPersistentOptions;
    FitsFormatPlugin plugin;
};

// 0, 1, ... count - 1, plus offset.
std::vector<double> ramp(int count, double offset = 0.0);
