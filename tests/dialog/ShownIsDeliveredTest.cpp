// What the dialog shows is what the host receives: a file from the sample
// generator and what a user does in the import dialog, then OK. The
// statistics texts, the level edits and the delivered picture are held
// together against values computed here from the file's samples.
#include <fitsio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "HostProtocol.h"
#include "ModalDialog.h"
#include "PluginHost.h"
#include "SampleFiles.h"
#include "UserAction.h"
#include "ModuleDialogs.h"

namespace fs = std::filesystem;

namespace {

constexpr int lowEndText = importItem::lowEnd, highEndText = importItem::highEnd;
constexpr int minimumText = importItem::minimum, maximumText = importItem::maximum, meanText = importItem::mean, stdDevText = importItem::stdDev;
constexpr int aEdit = importItem::stretchA, blackEdit = importItem::blackEdit, whiteEdit = importItem::whiteEdit;
constexpr int watchedItems[] = {lowEndText, highEndText, minimumText, maximumText, meanText,
                                stdDevText, aEdit,       blackEdit,   whiteEdit};

constexpr int linear = 0;
constexpr int logarithm = 1;

// One plane of an image HDU as CFITSIO reads it, FITS rows bottom-up.
struct Plane {
    long width = 0;
    long height = 0;
    std::vector<double> values;
    std::vector<char> undefined;
};

Plane readPlane(const std::string& path, int hdu, long plane)
{
    fitsfile* file = nullptr;
    int status = 0;
    int type = 0;
    int naxis = 0;
    long axes[3] = {1, 1, 1};
    fits_open_file(&file, path.c_str(), READONLY, &status);
    fits_movabs_hdu(file, hdu, &type, &status);
    fits_get_img_dim(file, &naxis, &status);
    fits_get_img_size(file, 3, axes, &status);
    Plane read;
    read.width = axes[0];
    read.height = axes[1];
    const size_t count = static_cast<size_t>(read.width * read.height);
    read.values.resize(count);
    read.undefined.resize(count);
    long first[3] = {1, 1, plane};
    int anyNull = 0;
    fits_read_pixnull(file, TDOUBLE, first, static_cast<LONGLONG>(count), read.values.data(), read.undefined.data(),
                      &anyNull, &status);
    int closeStatus = 0;
    fits_close_file(file, &closeStatus);
    EXPECT_EQ(status, 0) << path << " HDU " << hdu;
    return read;
}

// The two functions the rows use; nothing where the function is undefined.
std::optional<double> stretched(int function, double a, double sample)
{
    if (function == linear)
        return sample;
    const double t = sample + a;
    return t > 0.0 ? std::optional<double>(std::log10(t)) : std::nullopt;
}

struct Statistics {
    bool defined = false;  // any defined sample
    double minimum = 0.0;
    double maximum = 0.0;
    double mean = 0.0;
    double stdDev = 0.0;
};

// Over the samples that are defined, not null and with a stretched value,
// summed row by row.
Statistics statisticsOf(const Plane& plane, int function, double a)
{
    std::vector<std::optional<double>> values(plane.values.size());
    Statistics s;
    double count = 0.0;
    for (size_t i = 0; i < values.size(); ++i) {
        if (plane.undefined[i] == 0)
            values[i] = stretched(function, a, plane.values[i]);
        if (!values[i])
            continue;
        s.minimum = s.defined ? std::min(s.minimum, *values[i]) : *values[i];
        s.maximum = s.defined ? std::max(s.maximum, *values[i]) : *values[i];
        s.defined = true;
        ++count;
    }
    auto sumRows = [&](auto term) {
        double total = 0.0;
        for (long y = 0; y < plane.height; ++y) {
            double row = 0.0;
            for (long x = 0; x < plane.width; ++x)
                if (const auto& v = values[static_cast<size_t>(y * plane.width + x)])
                    row += term(*v);
            total += row / count;
        }
        return total;
    };
    if (s.defined) {
        s.mean = sumRows([](double v) { return v; });
        s.stdDev = std::sqrt(sumRows([&](double v) { return (s.mean - v) * (s.mean - v); }));
    }
    return s;
}

// The dialog's number texts: the value as a float, two decimals, exponent
// form below 0.01 and for texts wider than nine characters.
std::string shown(double value)
{
    const double v = static_cast<float>(value);
    if (!std::isfinite(v))
        return "Undefined";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", v);
    if ((std::fabs(v) < 0.01 && v != 0.0) || std::strlen(text) > 9)
        std::snprintf(text, sizeof text, "%.2e", v);
    return text;
}

// Mean -/+ one standard deviation, kept within the plane's range.
void defaultLevels(const Statistics& s, double& black, double& white)
{
    black = std::min(std::max(s.mean - s.stdDev, s.minimum), s.maximum);
    white = std::max(std::min(s.mean + s.stdDev, s.maximum), s.minimum);
}

// The picture the levels define, top row first: undefined pixels 0, equal
// levels a threshold, everything clipped to the output range and truncated.
std::vector<uint16_t> pictureOf(const Plane& plane, int function, double a, double black, double white,
                                double largest)
{
    const double scale = largest / (white - black);
    const double offset = -black * scale;
    std::vector<uint16_t> picture(plane.values.size());
    for (long y = 0; y < plane.height; ++y) {
        for (long x = 0; x < plane.width; ++x) {
            const size_t i = static_cast<size_t>(y * plane.width + x);
            const std::optional<double> g =
                plane.undefined[i] != 0 ? std::nullopt : stretched(function, a, plane.values[i]);
            double out = 0.0;
            if (g && black == white)
                out = *g < black ? 0.0 : largest;
            else if (g)
                out = std::min(std::max(*g * scale + offset, 0.0), largest);
            picture[static_cast<size_t>((plane.height - 1 - y) * plane.width + x)] = static_cast<uint16_t>(out);
        }
    }
    return picture;
}

// What the dialog showed at one moment.
struct Seen {
    std::map<int, std::string> texts;
    float black = 0.0f;
    float white = 0.0f;
    float a = 0.0f;

    bool operator==(const Seen& other) const
    {
        auto same = [](float x, float y) { return x == y || (std::isnan(x) && std::isnan(y)); };
        return texts == other.texts && same(black, other.black) && same(white, other.white) && a == other.a;
    }
};

Seen look(ModalDialog& dialog)
{
    Seen seen;
    for (int number : watchedItems)
        seen.texts[number] = dialog.item(number).text;
    seen.black = dialog.item(blackEdit).value();
    seen.white = dialog.item(whiteEdit).value();
    seen.a = dialog.item(aEdit).value();
    return seen;
}

void act(ModalDialog& dialog, const std::string& lines)
{
    std::istringstream input(lines);
    for (const UserAction& action : parseUserActions(input, "row"))
        dialog.perform(action);
}

struct Row {
    std::string name;
    const char* fileName;
    void (*write)(const std::string& path);
    std::string actions;     // what the user does first
    std::string unchanging;  // then this, which must change nothing the dialog shows
    // What is shown at OK: the plane (HDU, plane), the function and a.
    int hdu;
    long plane;
    int function;
    double a;
    // The plane whose default levels the edits hold, carried into the
    // function and a; HDU 0 when the levels are undefined.
    int levelsHdu;
    long levelsPlane;
    std::optional<double> typedBlack = std::nullopt;  // black as typed last
};

// Every text the three edits must refuse, typed into each, and levels that
// would cross the other.
std::string garbageInEachEdit()
{
    std::string lines;
    for (int edit : {aEdit, blackEdit, whiteEdit})
        for (const char* text : {"abc", "", "nan", "inf", "-inf", "1e40", "0x40", "150,5", "12abc"})
            lines += "type " + std::to_string(edit) + " \"" + text + "\"\n";
    return lines + "type 45 \"-50\"\ntype 43 \"9\"\n";
}

void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

class ShownIsDelivered : public testing::TestWithParam<Row> {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("fits-shown-" + std::to_string(getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

private:
    fs::path dir_;
};

TEST_P(ShownIsDelivered, WhatTheDialogShowsIsWhatTheHostReceives)
{
    const Row& row = GetParam();
    const std::string file = path(row.fileName);
    row.write(file);

    PluginHost host(FITS_MODULE_PATH);
    host.noInteraction = false;
    host.withDialogs = true;
    Seen seen;
    Seen afterwards;
    host.dialogs.user = [&](ModalDialog& dialog) {
        act(dialog, row.actions);
        seen = look(dialog);
        act(dialog, row.unchanging);
        afterwards = look(dialog);
        act(dialog, "ok");
    };
    ASSERT_EQ(host.importFile(file), resultSuccess);
    ASSERT_EQ(host.dialogs.runs.size(), 1u);
    ASSERT_TRUE(host.dialogs.runs[0].failure.empty()) << host.dialogs.runs[0].failure;
    EXPECT_TRUE(seen == afterwards) << "\"" << row.unchanging << "\" changed the dialog";

    // The statistics of the plane shown, in the function's units.
    const Plane plane = readPlane(file, row.hdu, row.plane);
    const Statistics s = statisticsOf(plane, row.function, row.a);
    const double undefined = std::nan("");
    EXPECT_EQ(seen.texts[minimumText], shown(s.defined ? s.minimum : undefined));
    EXPECT_EQ(seen.texts[maximumText], shown(s.defined ? s.maximum : undefined));
    EXPECT_EQ(seen.texts[meanText], shown(s.defined ? s.mean : undefined));
    EXPECT_EQ(seen.texts[stdDevText], shown(s.defined ? s.stdDev : undefined));

    // The levels: the defaults of their plane, held as floats, carried into the function.
    EXPECT_EQ(seen.texts[blackEdit], shown(seen.black));
    EXPECT_EQ(seen.texts[whiteEdit], shown(seen.white));
    if (row.levelsHdu == 0) {
        EXPECT_TRUE(std::isnan(seen.black));
        EXPECT_TRUE(std::isnan(seen.white));
    } else {
        const Statistics sLevels = statisticsOf(readPlane(file, row.levelsHdu, row.levelsPlane), linear, 0.0);
        double black = 0.0;
        double white = 0.0;
        defaultLevels(sLevels, black, white);
        black = row.typedBlack ? *row.typedBlack : *stretched(row.function, row.a, static_cast<float>(black));
        white = *stretched(row.function, row.a, static_cast<float>(white));
        EXPECT_NEAR(seen.black, black, 1e-5 * std::max(1.0, std::fabs(black)));
        EXPECT_NEAR(seen.white, white, 1e-5 * std::max(1.0, std::fabs(white)));
    }

    // The picture the edits define, row by row.
    const Picture& picture = host.receiver.picture;
    ASSERT_EQ(picture.width, plane.width);
    ASSERT_EQ(picture.height, plane.height);
    ASSERT_TRUE(picture.complete());
    const std::vector<uint16_t> expected =
        pictureOf(plane, row.function, row.a, seen.black, seen.white, picture.depth == 8 ? 255.0 : 65535.0);
    for (long y = 0; y < plane.height; ++y) {
        const auto begin = static_cast<std::ptrdiff_t>(y * plane.width);
        const std::vector<uint16_t> want(expected.begin() + begin, expected.begin() + begin + plane.width);
        const std::vector<uint16_t> got(picture.planes[0].begin() + begin,
                                        picture.planes[0].begin() + begin + plane.width);
        ASSERT_EQ(got, want) << "picture row " << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ShownIsDelivered,
    testing::Values(
        Row{"half-NaN mosaic", "mosaic_nan_border.fits", samples::writeMosaicNanBorder, "", "", 1, 1, linear, 0.0,
            1, 1},
        Row{"BLANK ints", "blank_int16.fits", samples::writeBlankInt16, "", "", 1, 1, linear, 0.0, 1, 1},
        Row{"constant plane", "constant_plane.fits", samples::writeConstantPlane, "", "", 1, 1, linear, 0.0, 1, 1},
        // Samples 1000 to 1767: the logarithmic levels lie near 3.06 and 3.21.
        Row{"function change, typed level, OK", "cube.fits", samples::writeCube, "choose 37 1\ntype 43 \"3.1\"", "",
            1, 1, logarithm, 0.0, 1, 1, 3.1f},
        Row{"the same a typed twice", "cube.fits", samples::writeCube, "choose 37 1\ntype 39 \"10\"",
            "type 39 \"10\"\ntype 39 \"10.0\"", 1, 1, logarithm, 10.0, 1, 1},
        Row{"another a carries the levels", "cube.fits", samples::writeCube,
            "choose 37 1\ntype 39 \"10\"\ntype 39 \"20\"", "", 1, 1, logarithm, 20.0, 1, 1},
        Row{"the function in force chosen again", "cube.fits", samples::writeCube, "choose 37 1", "choose 37 1", 1, 1,
            logarithm, 0.0, 1, 1},
        Row{"image change in a multi-extension file", "multi-extension.fits", samples::writeMultiExtension,
            "choose 15 \"Image 2, Plane 1\"", "", 4, 1, linear, 0.0, 4, 1},
        Row{"plane change keeps the levels", "cube.fits", samples::writeCube, "choose 15 \"Image 1, Plane 2\"", "",
            1, 2, linear, 0.0, 1, 1},
        Row{"plane without a defined sample", "all_nan_plane.fits", samples::writeAllNanPlane,
            "choose 15 \"Image 1, Plane 2\"", "", 1, 2, linear, 0.0, 0, 0},
        Row{"typed garbage in each edit", "cube.fits", samples::writeCube, "choose 37 1", garbageInEachEdit(), 1, 1,
            logarithm, 0.0, 1, 1}),
    [](const testing::TestParamInfo<Row>& info) {
        std::string name;
        for (char c : info.param.name)
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

}  // namespace
