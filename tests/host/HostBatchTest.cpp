// import FILE... -d DIR: the pictures of the good files, each as a single
// import writes it, a line for each bad one, the summary and the exit
// code, and a batch that an ending signal stops.
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "HostCommandFixture.h"
#include "SampleFiles.h"

namespace fs = std::filesystem;

namespace {

// Imports that run side by side end in no fixed order, and a folder lists its names in none
// either, so both sides of a comparison go through here. The lines are taken by value: the
// caller's own stay as they were.
std::vector<std::string> sorted(std::vector<std::string> lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

TEST_F(HostCommand, BatchWritesEveryGoodFileAndSaysWhyEachBadOneFailed)
{
    fs::create_directories(path("night"));
    samples::writeUint8(path("night/small.fits"));
    samples::writeFloatWithNans(path("night/nan.fits"));
    // An upper-case extension, and below a double one: both endings must be dropped whole from the
    // picture's name, giving u16.png and zipped.png.
    samples::writeUnsigned16(path("night/u16.FIT"));
    samples::writeGzipped(path("night/zipped.fits.gz"));
    samples::writeGarbage(path("night/garbage.fits"));
    samples::writeTableOnly(path("night/table.fits"));
    samples::writeTruncatedData(path("night/cut.fits"));
    std::ofstream(path("night/notes.txt")) << "not a picture\n";
    // Goes with pictures by index: good[i] is written as pictures[i] with the extension of the
    // format.
    const std::vector<std::string> good = {"small.fits", "nan.fits", "u16.FIT", "zipped.fits.gz"};
    const std::vector<std::string> pictures = {"small", "nan", "u16", "zipped"};
    const std::string inputs = path("night/small.fits") + " " + path("night/nan.fits") + " " + path("night/u16.FIT") +
                               " " + path("night/zipped.fits.gz");
    // Five failures of three kinds: three files the module refuses, one that is not there
    // (gone.fits is not written above), and one whose extension no module reads.
    const std::string bad = path("night/garbage.fits") + " " + path("night/table.fits") + " " + path("night/cut.fits") +
                            " " + path("night/gone.fits") + " " + path("night/notes.txt");
    const std::vector<std::string> reasons = sorted({
        "tessary-host: " + path("night/garbage.fits") + ": the selected file is not a valid FITS file (result -30501)",
        "tessary-host: " + path("night/table.fits") +
            ": the selected file doesn't contain any supported images (result -30501)",
        "tessary-host: " + path("night/cut.fits") + ": this file contains invalid data and cannot be opened (result -30501)",
        "tessary-host: " + path("night/gone.fits") + ": No such file or directory",
        "tessary-host: " + path("night/notes.txt") + ": no module beside this program reads " + path("night/notes.txt") +
            " (extension \"txt\"); name one with --module",
    });
    // The folders must be there first: the batch makes none itself, as the refused case with the
    // folder "none" shows below.
    fs::create_directories(path("png"));
    fs::create_directories(path("pam"));

    // The module chosen by each file's extension, as a single import chooses it.
    ASSERT_EQ(run("import " + inputs + " " + bad + " -d " + path("png") + " -j 3", true), 1) << output;
    EXPECT_EQ(read(path("stdout.txt")), "");
    std::vector<std::string> said = lines(errors);
    ASSERT_FALSE(said.empty());
    // The summary comes after the line of the last failed file; 4 written and 5 failed account for
    // all nine inputs. It is taken off before sorting, so that only the reasons are compared
    // without regard to order.
    EXPECT_EQ(said.back(), "tessary-host: 4 written, 5 failed, 0 skipped");
    said.pop_back();
    EXPECT_EQ(sorted(said), reasons);

    // Each picture is the one a single import writes.
    for (size_t i = 0; i < good.size(); ++i) {
        SCOPED_TRACE(good[i]);
        ASSERT_EQ(run("import " + path("night/" + good[i]) + " -o " + path("one.png"), true), 0) << output;
        // Compared inside EXPECT_TRUE, so that a mismatch does not print two binary pictures.
        EXPECT_TRUE(read(path("png/" + pictures[i] + ".png")) == read(path("one.png")));
        ASSERT_EQ(run("import " + path("night/" + good[i]) + " -o " + path("one.pam"), true), 0) << output;
        // One file with -d is a batch too: it ends with the summary on standard error, which -q
        // leaves in place. Here the module is named, while the single import before it picks the
        // module by extension.
        ASSERT_EQ(run("-q import " + path("night/" + good[i]) + " -d " + path("pam") + " --format pam -j 1"), 0) << output;
        EXPECT_TRUE(read(path("pam/" + pictures[i] + ".pam")) == read(path("one.pam")));
        EXPECT_EQ(errors, "tessary-host: 1 written, 0 failed, 0 skipped\n");
    }

    // A second run leaves the pictures there alone.
    fs::remove(path("png/nan.png"));
    // Of the four pictures only nan.png was removed, so one is written and three are skipped. A
    // skipped file is no failure: the exit code stays 0.
    EXPECT_EQ(run("import " + inputs + " -d " + path("png") + " --skip-existing", true), 0) << output;
    EXPECT_EQ(errors, "tessary-host: 1 written, 0 failed, 3 skipped\n");
    EXPECT_EQ(read(path("png/nan.png")).substr(1, 3), "PNG");

    // Mistakes that refuse the batch as a whole, with exit code 2 and one line without a summary.
    // small.fits.gz does not exist in that place, yet the clash of names is what gets reported:
    // small.fits and small.fits.gz both lose their endings and become small.png.
    const struct {
        std::string arguments;
        std::string error;
    } refused[] = {
        {"import " + inputs + " -d " + path("none"),
         "tessary-host: cannot write " + path("none/small.png") + ": No such file or directory\n"},
        {"import " + inputs + " -d " + path("night/notes.txt"),
         "tessary-host: cannot write " + path("night/notes.txt/small.png") + ": Not a directory\n"},
        {"import " + path("night/small.fits") + " " + path("night/u16.FIT") + " " + path("small.fits.gz") + " -d " +
             path("png"),
         "tessary-host: " + path("night/small.fits") + " and " + path("small.fits.gz") + " would both be written to " +
             path("png/small.png") + "\n"},
        {"import " + inputs, "tessary-host: import takes one FILE, or several with -d DIR\n"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.arguments);
        EXPECT_EQ(run(c.arguments), 2);
        EXPECT_EQ(errors, c.error);
    }
    // The pictures, and no temporary file beside them.
    for (const std::string extension : {"png", "pam"}) {
        // The listing includes hidden names, so a temporary file left over would be one name too
        // many. The refused runs above must not have added anything either.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path(extension)))
            names.push_back(entry.path().filename().string());
        std::vector<std::string> expected;
        for (const std::string& picture : pictures)
            expected.push_back(picture + "." + extension);
        EXPECT_EQ(sorted(names), sorted(expected));
    }
}

// SIGTERM to the batch ends every import it runs, each removing its
// temporary file, then the batch itself by the same signal.
TEST_F(HostCommand, BatchEndedBySignalEndsItsImportsAndLeavesOnlyWholePictures)
{
    // 2048 x 2048 floats are 16 MiB of samples, enough work for the polling below to catch a
    // picture half written.
    samples::writeStarField(path("a.fits"), 2048, 2048, samples::StarFieldFormat::Float32);
    for (const char* copy : {"b.fits", "c.fits", "d.fits"})
        fs::copy_file(path("a.fits"), path(copy));
    // The four inputs are copies of each other, so this one picture is what each finished output
    // must equal.
    ASSERT_EQ(run("--threads 1 -q import " + path("a.fits") + " -o " + path("whole.png")), 0) << output;
    fs::create_directories(path("out"));
    // Four files for two jobs, so that the signal can find imports running and others still to
    // start.
    const pid_t batch = start({"--threads", "1", "-j", "2", "import", path("a.fits"), path("b.fits"), path("c.fits"),
                               path("d.fits"), "-d", path("out")});
    ASSERT_GT(batch, 0);
    // Once a picture is being written.
    bool writing = false;
    // Looks again every millisecond and gives up after 20000 rounds, at least 20 seconds, so a
    // batch that writes nothing cannot hang the test here.
    for (int wait = 0; wait < 20000 && !writing; ++wait) {
        for (const auto& entry : fs::directory_iterator(path("out"))) {
            // The file can be renamed or removed between the listing and the question for its
            // size; the form with an error code does not throw then. Its answer on failure is the
            // largest number, which is above 0, so the code has to be checked as well.
            std::error_code gone;
            writing = writing || (entry.path().filename().string()[0] == '.' && fs::file_size(entry.path(), gone) > 0 && !gone);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Not an ASSERT: the batch must still get its signal and be waited for when no writing was
    // seen.
    EXPECT_TRUE(writing);
    kill(batch, SIGTERM);
    const int status = finish(batch);
    // The batch has to die of the signal itself, so that its parent sees a process ended by
    // SIGTERM and not an ordinary exit code such as 143.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    for (const auto& entry : fs::directory_iterator(path("out"))) {
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
        // How many pictures were finished depends on the moment of the signal, and none is allowed
        // too; those that are there must be whole.
        EXPECT_TRUE(read(entry.path().string()) == read(path("whole.png"))) << entry.path();
    }
}

}  // namespace

namespace {

// The processes the batch runs its imports in.
std::vector<pid_t> childrenOf(pid_t process)
{
    // Linux lists here the children that the process's main thread started, as numbers with spaces
    // between them. If the file cannot be opened the answer is empty, which the caller checks for.
    std::ifstream list("/proc/" + std::to_string(process) + "/task/" + std::to_string(process) + "/children");
    std::vector<pid_t> children;
    for (pid_t child = 0; list >> child;)
        children.push_back(child);
    return children;
}

// An import killed while it writes fails its own file, and the batch
// removes the temporary file it left; the other import goes on.
TEST_F(HostCommand, BatchImportThatIsKilledFailsItsOwnFileOnly)
{
    samples::writeStarField(path("a.fits"), 2048, 2048, samples::StarFieldFormat::Float32);
    fs::copy_file(path("a.fits"), path("b.fits"));
    fs::create_directories(path("out"));
    // Two jobs for two files, so both imports can run at once and either may be the one that gets
    // killed.
    const pid_t batch =
        start({"--threads", "1", "-j", "2", "import", path("a.fits"), path("b.fits"), "-d", path("out")});
    ASSERT_GT(batch, 0);
    std::vector<pid_t> imports;
    bool writing = false;
    for (int wait = 0; wait < 20000 && !writing; ++wait) {
        // Read anew in each round, so that the list comes from the round in which a temporary file
        // was seen, not from before the imports began.
        imports = childrenOf(batch);
        for (const auto& entry : fs::directory_iterator(path("out"))) {
            std::error_code gone;
            writing = writing || (entry.path().filename().string()[0] == '.' && fs::file_size(entry.path(), gone) > 0 && !gone);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(writing);
    ASSERT_FALSE(imports.empty()) << "no /proc/PID/task/PID/children here";
    // SIGKILL cannot be caught, so the import has no chance to tidy up or to say anything; both
    // fall to the batch. The first child may be the import of either file, which is why the check
    // below takes a.fits or b.fits.
    kill(imports.front(), SIGKILL);
    const int status = finish(batch);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::vector<std::string> said = lines(read(path("stderr.txt")));
    // One line for the killed import and the summary, nothing more.
    ASSERT_EQ(said.size(), 2u) << read(path("stderr.txt"));
    const std::string killed = ": the import ended by signal 9 (Killed)";
    EXPECT_TRUE(said[0] == "tessary-host: " + path("a.fits") + killed || said[0] == "tessary-host: " + path("b.fits") + killed)
        << said[0];
    EXPECT_EQ(said[1], "tessary-host: 1 written, 1 failed, 0 skipped");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(path("out")))
        left.push_back(entry.path().filename().string());
    // Exactly one name, and not a hidden one: the picture of the import that went on. The
    // temporary file of the killed one would be a second.
    EXPECT_EQ(left.size(), 1u);
    EXPECT_NE(left.front()[0], '.');
}

}  // namespace
