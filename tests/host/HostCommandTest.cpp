// tessary-host as a person runs it: exit codes, the picture files it
// writes, and that a failed import never leaves or replaces a file.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "HostCommandFixture.h"
#include "SampleFiles.h"

namespace fs = std::filesystem;

namespace {

// Reads four bytes, the most significant first, as PNG stores its numbers: 00 00 02 5A gives 2 *
// 256 + 90 = 602. The cast to uint8_t matters where char is signed, since a byte from 0x80 up
// would otherwise set all the higher bits. The caller makes sure that at + 3 lies within the text.
uint32_t bigEndian32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// Checks both formats at fixed places in the file, without a decoder: the PNG by its header
// fields, the PAM by its header text and single pixels.
TEST_F(HostCommand, ImportWritesThePictureItReceived)
{
    samples::writeFloatWithNans(path("nan.fits"));
    ASSERT_EQ(run("import " + path("nan.fits") + " -o " + path("out.png")), 0) << output;
    std::string png = read(path("out.png"));
    // 8 bytes of signature and 25 of the IHDR chunk (length 4, type 4, data 13, checksum 4) make
    // 33, so the places read below are there.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    // After the signature and the chunk's length, 8 + 4. The data starts at 16: width, height at
    // 20, bits per sample at 24, colour type at 25.
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(bigEndian32(png, 16), static_cast<uint32_t>(samples::rampWidth));
    EXPECT_EQ(bigEndian32(png, 20), static_cast<uint32_t>(samples::rampHeight));
    EXPECT_EQ(png[24], 16);  // bits per sample
    EXPECT_EQ(png[25], 4);   // grey with alpha: the transparency plane
    EXPECT_NE(output.find("result 0 (success)"), std::string::npos);

    samples::writeUint8(path("small.fits"));
    ASSERT_EQ(run("import " + path("small.fits") + " --output " + path("small.pam")), 0) << output;
    std::string pam = read(path("small.pam"));
    const std::string header = "P7\nWIDTH 16\nHEIGHT 16\nDEPTH 1\nMAXVAL 255\nTUPLTYPE GRAYSCALE\nENDHDR\n";
    ASSERT_EQ(pam.substr(0, header.size()), header);
    // One plane of 16 x 16 pixels at one byte each follows the header: 256 bytes.
    ASSERT_EQ(pam.size(), header.size() + 256);
    // The top row of the picture is the last row of the FITS array: 240..255.
    EXPECT_EQ(static_cast<uint8_t>(pam[header.size()]), 240);
    // The last byte is the bottom right pixel, the end of the first FITS row, 0..15.
    EXPECT_EQ(static_cast<uint8_t>(pam.back()), 15);
    // The whole folder is compared, hidden names too, so a temporary file left behind would show
    // here.
    EXPECT_EQ(files(), (std::vector<std::string>{"nan.fits", "out.png", "small.fits", "small.pam"}));
}

// The same bad file three ways: to a new name without the user, over an existing picture with the
// user, and with the module left to the host's choice.
TEST_F(HostCommand, FailedImportLeavesNoFileAndKeepsAnExistingOne)
{
    samples::writeGarbage(path("garbage.fits"));
    EXPECT_EQ(run("import " + path("garbage.fits") + " -o " + path("new.png")), 1);
    EXPECT_NE(output.find("result -30501 (file cannot be read)"), std::string::npos) << output;

    std::ofstream(path("old.png")) << "an earlier picture";
    EXPECT_EQ(run("import " + path("garbage.fits") + " --interactive -o " + path("old.png")), 1);
    EXPECT_NE(output.find("alert: The selected file is not a valid FITS file."), std::string::npos) << output;
    // The old content is still there, so the target may be replaced only once a whole picture
    // exists.
    EXPECT_EQ(read(path("old.png")), "an earlier picture");
    EXPECT_EQ(files(), (std::vector<std::string>{"garbage.fits", "old.png"}));

    // The module the host picks, loaded after its property list was read:
    // a failure there, under the sanitizers too, is the host's own code 1.
    EXPECT_EQ(run("import " + path("garbage.fits"), true), 1) << output;
    EXPECT_NE(output.find("result -30501 (file cannot be read)"), std::string::npos) << output;
}

// Each failure must give one line on standard error with the file, the reason and the result,
// while the trace of the calls goes to standard output. The result differs with the user present:
// -30501 without, -128 once an alert was shown.
TEST_F(HostCommand, FailedImportSaysWhyInOneLineOnStandardError)
{
    samples::writeGarbage(path("garbage.fits"));
    samples::writeTableOnly(path("table.fits"));
    samples::writeTruncatedData(path("cut.fits"));
    samples::writeUint8(path("small.fits"));
    // Actions for the dialog, read from a file: this one cancels it.
    std::ofstream(path("cancel.txt")) << "cancel\n";
    const struct {
        std::string arguments;
        std::string file;
        std::string reason;  // and the result
    } cases[] = {
        // Without the user the module answers only a code; asked again with the user, it says why.
        {"", "garbage.fits", "the selected file is not a valid FITS file (result -30501)"},
        {"", "table.fits", "the selected file doesn't contain any supported images (result -30501)"},
        {"", "cut.fits", "this file contains invalid data and cannot be opened (result -30501)"},
        // With the user the module says why in an alert.
        {"--interactive", "garbage.fits", "the selected file is not a valid FITS file (result -128)"},
        {"--interactive", "table.fits", "the selected file doesn't contain any supported images (result -128)"},
        {"--interactive", "cut.fits", "this file contains invalid data and cannot be opened (result -128)"},
        {"--actions " + path("cancel.txt"), "small.fits", "cancelled (result -128)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + " " + c.arguments);
        EXPECT_EQ(run("import " + path(c.file) + " " + c.arguments + " -o " + path("x.png")), 1);
        // Equality with one line: neither a second message nor a note may come with it.
        EXPECT_EQ(errors, "tessary-host: " + path(c.file) + ": " + c.reason + "\n");
        // The selector trace stays on standard output.
        EXPECT_EQ(read(path("stdout.txt")).rfind("selector 1 (prepare read): result ", 0), 0u) << output;
        // Removed by no one between the cases, so no case may have written it.
        EXPECT_FALSE(fs::exists(path("x.png")));
    }

    // A file that is not there never reaches the module.
    EXPECT_EQ(run("import " + path("none.fits") + " -o " + path("x.png")), 2);
    EXPECT_EQ(errors, "tessary-host: " + path("none.fits") + ": No such file or directory\n");
    EXPECT_EQ(read(path("stdout.txt")), "");
}

// A choice without effect gives a note and the picture all the same, exit code 0; one that the
// host or the file cannot meet ends the run with 2 and no picture. Either way there is exactly one
// line, and it repeats the options as they were given.
TEST_F(HostCommand, ChoicesTheDialogCannotTakeAreMootWithANoteOrRefusedByName)
{
    samples::writeUint8(path("small.fits"));
    samples::writeFloatWithNans(path("nan.fits"));
    // The picture of the dialog accepted as it stands, against which the moot cases are compared.
    ASSERT_EQ(run("import " + path("small.fits") + " --dialog -o " + path("plain.png")), 0) << output;
    // A plane given alone counts as one of image 1: the message for --plane 2 names "Image 1,
    // Plane 2".
    const struct {
        std::string file;
        std::string arguments;
        int exitCode;
        std::string message;
    } cases[] = {
        // Moot: the picture is the one the dialog gives without the choice.
        {"small.fits", "--nulls transparent", 0,
         "tessary-host: note: --nulls transparent is moot: the plane has no undefined pixels"},
        {"small.fits", "--nulls black", 0, "tessary-host: note: --nulls black is moot: the plane has no undefined pixels"},
        {"small.fits", "--no-transparency --nulls black", 0,
         "tessary-host: note: --nulls black is moot: the host takes no transparency plane"},
        {"small.fits", "--a 5", 0, "tessary-host: note: --a 5 is moot: the stretch \"Linear\" takes no a"},
        {"small.fits", "--stretch linear --a 5", 0,
         "tessary-host: note: --a 5 is moot: the stretch \"Linear\" takes no a"},
        // Refused, by the option's name.
        {"small.fits", "--host-version 2.0 --depth 16", 2, "tessary-host: --depth 16: this host takes 8-bit pictures only"},
        {"nan.fits", "--host-version 7.0 --depth 16 --nulls transparent", 2,
         "tessary-host: --nulls transparent: this host takes no transparency plane with 16-bit pictures"},
        {"small.fits", "--plane 2", 2, "tessary-host: --plane 2: the file has no \"Image 1, Plane 2\""},
        {"small.fits", "--image 2 --plane 1", 2, "tessary-host: --image 2 --plane 1: the file has no \"Image 2, Plane 1\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + " " + c.arguments);
        EXPECT_EQ(run("import " + path(c.file) + " " + c.arguments + " -o " + path("x.png")), c.exitCode) << output;
        EXPECT_EQ(errors, c.message + "\n");
        if (c.exitCode == 0)
            EXPECT_EQ(read(path("x.png")), read(path("plain.png")));
        else
            EXPECT_FALSE(fs::exists(path("x.png")));
        // Each case starts without the picture of the one before; otherwise a refused case would
        // find an old x.png. Where there is no file, this does nothing.
        fs::remove(path("x.png"));
    }
    // What the dialog takes goes through without a word.
    EXPECT_EQ(run("import " + path("nan.fits") + " --host-version 7.0 --depth 8 --nulls transparent --stretch log --a 5"),
              0);
    // No note here: the log stretch takes an a, and transparency is available with 8 bits on this
    // host version, in contrast to the 16-bit case refused above.
    EXPECT_EQ(errors, "");
}

// Each fault must end the import at the call where it strikes, with that call's result in the
// trace and the matching reason on standard error.
TEST_F(HostCommand, FaultOptionsFailTheModuleAsAskedAndTheHelpNamesThem)
{
    samples::writeUint8(path("small.fits"));
    // The pairs around a limit matter most: stop=16 still cancels a picture of 16 rows, while
    // stop=17 is not reached and the import succeeds. The suite names hold spaces, so they carry
    // quotes for the shell that splits the arguments.
    const struct {
        std::string fault;
        int exitCode;
        std::string lastCall;
        std::string error;
    } cases[] = {
        {"blocks=1", 1, "selector 1 (prepare read): result -108",
         "tessary-host: " + path("small.fits") + ": not enough memory (result -108)\n"},
        // The picture has 16 rows, one plane.
        {"stop=3", 1, "selector 3 (continue read): result -128",
         "tessary-host: " + path("small.fits") + ": cancelled (result -128)\n"},
        {"stop=16", 1, "selector 3 (continue read): result -128",
         "tessary-host: " + path("small.fits") + ": cancelled (result -128)\n"},
        {"stop=17", 0, "selector 4 (finish read): result 0", ""},
        {"'suite=Tessary Handle Suite for Plug-ins'", 1, "selector 1 (prepare read): result -30900",
         "tessary-host: " + path("small.fits") + ": suite not available (result -30900)\n"},
        // Without the captions' suite the module goes on.
        {"'suite=KV ZString Suite'", 0, "selector 4 (finish read): result 0", ""},
        {"stop=0", 2, "", "tessary-host: --fault takes suite=NAME, blocks=N or stop=N (N from 1), not \"stop=0\"\n"},
        {"frobs=1", 2, "", "tessary-host: --fault takes suite=NAME, blocks=N or stop=N (N from 1), not \"frobs=1\"\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        EXPECT_EQ(run("import " + path("small.fits") + " --fault " + c.fault + " -o " + path("x.png")), c.exitCode);
        EXPECT_EQ(errors, c.error);
        // With an empty lastCall the option itself was refused, and no call may appear in the
        // trace. Otherwise the text is looked for with " (" after it, so that the result number
        // must end there.
        std::string trace = read(path("stdout.txt"));
        if (c.lastCall.empty())
            EXPECT_EQ(trace, "");
        else
            EXPECT_NE(trace.find(c.lastCall + " ("), std::string::npos) << trace;
        // There is a picture exactly when the run succeeded.
        EXPECT_EQ(fs::exists(path("x.png")), c.exitCode == 0);
        fs::remove(path("x.png"));
    }
    EXPECT_EQ(run("--help"), 0);
    for (const char* fault : {"--fault suite=NAME", "--fault blocks=N", "--fault stop=N"})
        EXPECT_NE(output.find(fault), std::string::npos) << fault;
}

// Opens the box in two ways, by a scripted click and by a dialog accepted at once, and then runs
// without a user, where no box may be shown.
TEST_F(HostCommand, AboutShowsThePictureUntilAClickClosesIt)
{
    const std::string shown =
        "dialog 16000 \"FITS Format UI - About\": title \"FITS Format UI - About\", ended with 1 (accepted)";
    std::ofstream(path("click.txt")) << "click 1\n";
    // The result is -128 even after the box was shown, so the exit code cannot follow it: it is 0
    // when a box was shown and 1 when none was, as the last run below has the same result.
    EXPECT_EQ(run("about --actions " + path("click.txt") + " --snapshot " + path("about.png")), 0) << output;
    EXPECT_NE(output.find("selector 0 (about): result -128 (cancelled)"), std::string::npos) << output;
    EXPECT_NE(output.find(shown), std::string::npos) << output;
    EXPECT_EQ(errors, "");
    // The 600 x 399 box inside a border of one pixel, without caption.
    std::string png = read(path("about.png"));
    // Width and height take up bytes 16 to 23 of the PNG.
    ASSERT_GT(png.size(), 24u);
    // 600 + 2 * 1 = 602 wide, and below 399 + 2 * 1 = 401 high.
    EXPECT_EQ(bigEndian32(png, 16), 602u);
    EXPECT_EQ(bigEndian32(png, 20), 401u);

    // The user who presses OK at once clicks item 1, the picture.
    EXPECT_EQ(run("about --dialog"), 0);
    EXPECT_NE(output.find(shown), std::string::npos) << output;
    // Without the user there is no box to show.
    EXPECT_EQ(run("about"), 1);
    // Compared whole: the trace holds this one call and no line about a dialog.
    EXPECT_EQ(read(path("stdout.txt")), "selector 0 (about): result -128 (cancelled)\n");
    EXPECT_EQ(errors, "tessary-host: the module showed no about box (result -128); it shows one to a user: see "
                      "--dialog and --window\n");
}

// Reads the suite events out of the verbose output and keeps a balance for each suite, up by one
// when it is acquired and down by one when released; each balance must end at 0.
TEST_F(HostCommand, VerboseRunsEndWithEverySuiteHandedBack)
{
    samples::writeFloatWithNans(path("nan.fits"));
    // The about box always ends cancelled.
    const std::pair<std::string, int> runs[] = {
        {"about", 1}, {"import " + path("nan.fits"), 0}, {"import " + path("nan.fits") + " --dialog", 0}};
    for (const auto& [command, exitCode] : runs) {
        SCOPED_TRACE(command);
        EXPECT_EQ(run("-v " + command), exitCode) << output;
        // By name and version together, so that releasing another version of a suite does not
        // settle the count.
        std::map<std::string, int> held;
        std::string last;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            // suite acquired: "NAME" VERSION -> ANSWER
            for (const char* event : {"suite acquired: ", "suite released: "}) {
                // Lines that do not start with the event or that carry no answer are something
                // else and are passed over.
                const size_t answer = line.find(" -> ");
                if (line.rfind(event, 0) != 0 || answer == std::string::npos)
                    continue;
                // Noted before the answer is looked at, so an acquisition that was refused counts
                // as the last event too.
                last = line;
                // Only the answer 0 changes the balance: a suite that was not granted has nothing
                // to hand back.
                if (line.compare(answer, std::string::npos, " -> 0") != 0)
                    continue;
                // Both events are 16 characters long, so for a line such as: suite acquired: "Some
                // Suite" 1 -> 0, the key is what lies from there to the arrow, "Some Suite" 1.
                // Character 6 of the event, just after "suite ", is a for acquired and r for
                // released.
                const size_t start = std::strlen(event);
                held[line.substr(start, answer - start)] += event[6] == 'a' ? 1 : -1;
            }
        }
        // Without a single event the balance would be empty and the loop below would check
        // nothing.
        ASSERT_FALSE(last.empty()) << output;
        EXPECT_EQ(last.rfind("suite released: ", 0), 0u) << last;
        for (const auto& [suite, count] : held)
            EXPECT_EQ(count, 0) << suite;
    }
}

// An output extension of no known format, a missing file, an unknown option and a module that is
// not there: each gives 2, the code for a run refused, where 1 stands for an import that failed.
TEST_F(HostCommand, CommandLineMistakesAreRefusedBeforeAnythingRuns)
{
    samples::writeUint8(path("small.fits"));
    EXPECT_EQ(run("import " + path("small.fits") + " -o " + path("out.jpg")), 2);
    EXPECT_EQ(run("import"), 2);
    EXPECT_EQ(run("--frobnicate about"), 2);
    EXPECT_EQ(run("--module " + path("missing.kvf") + " about"), 2);
    EXPECT_NE(output.find("cannot read the resources of " + path("missing.kvf") + ": cannot open the file"),
              std::string::npos)
        << output;
    EXPECT_EQ(run("--help"), 0);
    EXPECT_NE(output.find("usage: tessary-host"), std::string::npos);
    // None of the runs above left anything behind, out.jpg included.
    EXPECT_EQ(files(), std::vector<std::string>{"small.fits"});
}

// Each refused text stands for one kind: a word, nothing at all, nan and infinity, a hexadecimal
// number, a decimal comma, and two numbers outside the range of a 32-bit float though a double
// holds them, 1e40 too large and 1e-50 too small.
TEST_F(HostCommand, NumbersTheDialogsEditsRefuseEndTheRunByTheirOption)
{
    samples::writeUint8(path("small.fits"));
    // The edit of a is closed under the Linear stretch, and judges the text all the same.
    const struct {
        const char* option;
        const char* value;
    } numbers[] = {{"--black", "abc"}, {"--white", "''"}, {"--a", "nan"},    {"--white", "inf"},
                   {"--black", "1e40"}, {"--black", "0x40"}, {"--white", "150,5"}, {"--black", "1e-50"}};
    for (const auto& number : numbers) {
        SCOPED_TRACE(std::string(number.option) + " " + number.value);
        EXPECT_EQ(run("import " + path("small.fits") + " " + number.option + " " + number.value + " -o " + path("x.png")),
                  2);
        // The two quotes are for the shell, which passes on an empty argument; the message
        // therefore shows an empty text, not the quotes.
        const std::string shown = number.value == std::string("''") ? "" : number.value;
        EXPECT_EQ(errors, "tessary-host: " + std::string(number.option) + " takes a decimal number, not \"" + shown + "\"\n");
    }
    // Forms that must pass: a sign, no digit before the point, and an exponent with either letter.
    // They stand for 0.5, -0.5 and 250. The log stretch is needed here, since under Linear --a
    // would bring a note and errors would not be empty.
    EXPECT_EQ(run("import " + path("small.fits") + " --stretch log --a +.5 --black -5e-1 --white 2.5E+2"), 0) << output;
    EXPECT_EQ(errors, "");
    // The accepted run had no -o and so wrote no picture; the refused ones must not have left
    // x.png.
    EXPECT_EQ(files(), std::vector<std::string>{"small.fits"});
}

}  // namespace

namespace {

// Most runs import the same small file and compare with the picture written first, so that a way
// of naming the input or output cannot change the result.
TEST_F(HostCommand, ConventionsOfTheToolsBesideIt)
{
    samples::writeUint8(path("small.fits"));
    ASSERT_EQ(run("import " + path("small.fits") + " -o " + path("small.png")), 0) << output;
    const std::string picture = read(path("small.png"));

    EXPECT_EQ(run("--version"), 0);
    // output holds both streams, so the version line must be all that was written.
    EXPECT_EQ(output, std::string("tessary-host ") + FITS_PROJECT_VERSION + "\n");
    EXPECT_EQ(run("--help"), 0);
    // The line break and the two spaces tie each code to the start of a line of the help. 129, 130
    // and 143 are 128 plus the signal's number: SIGHUP 1, SIGINT 2, SIGTERM 15.
    for (const char* exitCodes : {"\n  0 ", "\n  1 ", "\n  2 ", "\n  129, 130, 143\n"})
        EXPECT_NE(output.find(exitCodes), std::string::npos) << exitCodes;

    // A file whose name starts with a dash, after "--".
    fs::copy_file(path("small.fits"), path("-x.fits"));
    // The name has to reach the host with its dash in front, so the shell first changes into the
    // folder; with a full path it would start with a slash.
    const std::string inFolder = "cd " + path("") + " &&";
    EXPECT_EQ(run("import -x.fits -o x.png", false, inFolder), 2);
    EXPECT_EQ(errors, "tessary-host: unknown option -x.fits\n");
    EXPECT_EQ(run("import -o x.png -- -x.fits", false, inFolder), 0) << output;
    EXPECT_EQ(read(path("x.png")), picture);

    EXPECT_EQ(run("import " + path("small.fits") + " --output=" + path("y.png")), 0) << output;
    EXPECT_EQ(read(path("y.png")), picture);

    // The picture on standard output, and nothing else there.
    EXPECT_EQ(run("import " + path("small.fits") + " -o -"), 0);
    // The trace goes to standard output in other runs; a single line of it here would spoil the
    // picture, so the bytes must match exactly.
    EXPECT_EQ(read(path("stdout.txt")), picture);
    EXPECT_EQ(errors, "");
    // A dash has no extension to choose the format by, so --format names it; without it the run
    // above gave PNG.
    EXPECT_EQ(run("import " + path("small.fits") + " -o - --format pam"), 0);
    EXPECT_EQ(read(path("stdout.txt")).rfind("P7\nWIDTH 16\nHEIGHT 16\n", 0), 0u);

    // Quiet: nothing on standard output, the reasons still on standard error.
    EXPECT_EQ(run("-q import " + path("small.fits") + " -o " + path("q.png")), 0);
    EXPECT_EQ(output, "");
    EXPECT_EQ(read(path("q.png")), picture);
    samples::writeGarbage(path("garbage.fits"));
    EXPECT_EQ(run("--quiet import " + path("garbage.fits") + " -o " + path("g.png")), 1);
    // Equal to the one line of standard error, which means that standard output stayed empty.
    EXPECT_EQ(output, "tessary-host: " + path("garbage.fits") + ": the selected file is not a valid FITS file (result -30501)\n");

    // A reader that has gone before the trace comes changes nothing once the picture is written.
    const std::string closedPipe = "(" + std::string(HOST_PROGRAM) + " --module " + FITS_MODULE_PATH + " import " +
                                   path("small.fits") + " -o " + path("p.png") + "; echo $? >" + path("status.txt") +
                                   ") | true";
    // The shell answers the status of the last command of a pipe, here true, so this only tells
    // that the shell ran. The host's own exit code is written to status.txt inside the brackets.
    ASSERT_EQ(std::system(closedPipe.c_str()), 0);
    EXPECT_EQ(read(path("status.txt")), "0\n");
    EXPECT_EQ(read(path("p.png")), picture);
    // g.png is missing from the list, as its import failed.
    EXPECT_EQ(files(), (std::vector<std::string>{"-x.fits", "garbage.fits", "p.png", "q.png", "small.fits", "small.png",
                                                 "status.txt", "x.png", "y.png"}));
}

// The progress line on a terminal: the module's captions, a bar for the
// encoding, and few drawings, each within the width. The large frame's
// reading and the encodings outlast a tenth of a second; a transfer that
// does shows a bar too.
TEST_F(HostCommand, ProgressOnATerminalIsOneLineRedrawnAtMostTenTimesASecond)
{
    // One large frame for a single import and, below, a middle and a small file for a batch of
    // two, since the batch puts a counter such as [1/2] before its line.
    samples::writeLargeFloatStarField(path("frame.fits"));
    samples::writeStarField(path("mid.fits"), 2048, 2048, samples::StarFieldFormat::Float32);
    samples::writeUint8(path("small.fits"));
    constexpr int columns = 60;
    const struct {
        std::vector<std::string> arguments;
        // What drawings show: with or without a bar, and with one.
        std::vector<std::string> shown;
        // The text and a percent sign must stand in the same drawing. Of the long path only the
        // first 20 characters are looked for, as the line has to fit the terminal.
        std::vector<std::string> counted;
        std::string end;  // after the last drawing; the terminal ends lines with CR LF
    } cases[] = {
        {{"--threads", "1", "import", path("frame.fits"), "-o", path("frame.png")},
         {"Reading FITS file into memory...", "Transfering image from memory"},
         {"Writing " + path("frame.png").substr(0, 20)},
         "\r"},
        {{"--threads", "1", "import", path("mid.fits"), path("small.fits"), "-d", path("")},
         {"/2]"},
         {"/2] mid.fits: Writing "},
         "\rtessary-host: 2 written, 0 failed, 0 skipped\r\n"},
    };
    for (const auto& c : cases) {
        // In both cases the argument at index 3 is the first input file.
        SCOPED_TRACE(c.arguments[3]);
        double seconds = 0;
        const std::string shown = runOnTerminal(c.arguments, columns, seconds);
        // Checked first, since the subtraction below would wrap around for a shorter text and
        // substr would throw.
        ASSERT_GE(shown.size(), c.end.size());
        // The line is gone at the end.
        EXPECT_EQ(shown.substr(shown.size() - c.end.size()), c.end);
        // Each drawing starts at the line's start and leaves the last column free.
        std::vector<std::string> drawings;
        // Each drawing goes back to the line's start with a carriage return, so cutting at those,
        // with the end taken off, gives the drawings one by one.
        std::istringstream pieces(shown.substr(0, shown.size() - c.end.size()));
        for (std::string drawn; std::getline(pieces, drawn, '\r');) {
            // Under 60 characters, so 59 at most: a character in the last column could make the
            // terminal go on to the next line.
            EXPECT_LT(drawn.size(), static_cast<size_t>(columns)) << drawn;
            // A piece of nothing but spaces wipes the line and is not counted as a drawing; nor is
            // the empty piece before the first carriage return.
            if (drawn.find_first_not_of(' ') != std::string::npos)
                drawings.push_back(drawn);
        }
        // Ten for each second the host ran and three to spare: a run of 2.5 seconds may draw 28
        // times.
        EXPECT_LE(drawings.size(), static_cast<size_t>(10 * seconds + 3)) << seconds << " s";
        // True if some drawing holds the text and, where counted is set, a percent sign as well.
        // It is enough for one drawing to do so, since which moments get drawn depends on the
        // speed of the run.
        auto drawn = [&](const std::string& text, bool counted) {
            return std::any_of(drawings.begin(), drawings.end(), [&](const std::string& drawing) {
                return drawing.find(text) != std::string::npos && (!counted || drawing.find("%") != std::string::npos);
            });
        };
        for (const std::string& text : c.shown)
            EXPECT_TRUE(drawn(text, false)) << text << " in " << shown;
        for (const std::string& text : c.counted)
            EXPECT_TRUE(drawn(text, true)) << text << " in " << shown;
    }
}

}  // namespace
