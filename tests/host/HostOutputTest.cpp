// How tessary-host writes the picture: through a link, with the old file's
// permissions, never onto the file imported, under a name as long as the
// system allows, into a folder checked before the import; and what a full
// disk, a size limit, too little memory and an ending signal leave: a
// reason in the system's words, the old file whole, no temporary file.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "HostCommandFixture.h"
#include "SampleFiles.h"

namespace fs = std::filesystem;

namespace {

mode_t modeOf(const std::string& file)
{
    struct stat status {};
    stat(file.c_str(), &status);
    return status.st_mode & 07777;
}

// A shell prefix that runs the rest of its command in a mount namespace of
// its own with a tmpfs at folder: empty when this system does not allow one.
std::string onTmpfs(const std::string& folder, const std::string& options)
{
    if (std::system("unshare -rm true 2>/dev/null") != 0)
        return std::string();
    return "unshare -rm sh -c 'mount -t tmpfs -o " + options + " none " + folder + " && exec \"$0\" \"$@\"'";
}

TEST_F(HostCommand, OutputKeepsALinkTheFilesPermissionsAndAPipe)
{
    samples::writeUint8(path("small.fits"));
    ASSERT_EQ(run("import " + path("small.fits") + " -o " + path("plain.png")), 0) << output;
    const std::string picture = read(path("plain.png"));

    fs::create_directories(path("pictures"));
    std::ofstream(path("pictures/old.png")) << "an earlier picture";
    fs::permissions(path("pictures/old.png"), fs::perms(0640));
    fs::create_symlink("pictures/old.png", path("link.png"));
    // A link to a link, and a link to a file still to be made.
    fs::create_symlink("link.png", path("chain.png"));
    fs::create_symlink("pictures/new.png", path("dangling.png"));
    for (const char* output : {"link.png", "chain.png", "dangling.png"}) {
        SCOPED_TRACE(output);
        ASSERT_EQ(run("import " + path("small.fits") + " -o " + path(output)), 0) << this->output;
        EXPECT_TRUE(fs::is_symlink(path(output)));
        EXPECT_EQ(read(path(output)), picture);
    }
    EXPECT_EQ(modeOf(path("pictures/old.png")), 0640u);
    EXPECT_EQ(read(path("pictures/new.png")), picture);
    EXPECT_EQ(modeOf(path("pictures/new.png")), modeOf(path("plain.png")));

    // A named pipe takes the picture as it is written, and stays a pipe.
    ASSERT_EQ(mkfifo(path("pipe.png").c_str(), 0600), 0);
    std::string piped;
    std::thread reader([&] { piped = read(path("pipe.png")); });
    EXPECT_EQ(run("import " + path("small.fits") + " -o " + path("pipe.png")), 0) << output;
    // Should the host not have opened the pipe, the reader ends all the same.
    const int writer = open(path("pipe.png").c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0)
        close(writer);
    reader.join();
    EXPECT_TRUE(piped == picture);
    EXPECT_TRUE(fs::is_fifo(path("pipe.png")));
    fs::remove(path("pipe.png"));

    // The file imported, under its own name, a link or a second name, is never the output.
    fs::create_symlink("small.fits", path("small-link.png"));
    fs::create_hard_link(path("small.fits"), path("small-twin.png"));
    const std::string input = read(path("small.fits"));
    for (const char* output : {"small-link.png", "small-twin.png"}) {
        SCOPED_TRACE(output);
        EXPECT_EQ(run("import " + path(output == std::string("small-link.png") ? "small.fits" : "small-twin.png") +
                      " -o " + path(output)),
                  2);
        EXPECT_EQ(errors, "tessary-host: " + path(output == std::string("small-link.png") ? "small.fits" : "small-twin.png") +
                              ": cannot write " + path(output) + ": it is the file imported\n");
        EXPECT_EQ(read(path("small.fits")), input);
    }
    EXPECT_EQ(files(), (std::vector<std::string>{"chain.png", "dangling.png", "link.png", "pictures", "plain.png",
                                                 "small-link.png", "small-twin.png", "small.fits"}));
}

TEST_F(HostCommand, OutputFolderIsCheckedBeforeTheImportAndANameMayBeAsLongAsTheSystemAllows)
{
    samples::writeUint8(path("small.fits"));
    // NAME_MAX bytes, with the extension.
    const std::string longest = std::string(NAME_MAX - 4, 'n') + ".png";
    ASSERT_EQ(run("import " + path("small.fits") + " -o " + path(longest)), 0) << output;
    EXPECT_EQ(files(), (std::vector<std::string>{longest, "small.fits"}));

    std::ofstream(path("file")) << "not a folder";
    fs::create_directories(path("readonly"));
    fs::create_directories(path("folder.png"));
    const struct {
        std::string output;
        std::string before;  // the shell's, first
        std::string reason;
    } cases[] = {
        {path("none/x.png"), "", "No such file or directory"},
        {path("file/x.png"), "", "Not a directory"},
        {path("readonly/x.png"), onTmpfs(path("readonly"), "ro"), "Read-only file system"},
        {path("folder.png"), "", "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        if (c.reason == "Read-only file system" && c.before.empty()) {
            std::printf("no mount namespace here: the read-only folder is left out\n");
            continue;
        }
        EXPECT_EQ(run("import " + path("small.fits") + " -o " + c.output, false, c.before), 2);
        EXPECT_EQ(errors, "tessary-host: " + path("small.fits") + ": cannot write " + c.output + ": " + c.reason + "\n");
        // The module never ran.
        EXPECT_EQ(read(path("stdout.txt")), "");
    }
}

TEST_F(HostCommand, WriteErrorsSayTheSystemsReasonAndLeaveTheOldFileWhole)
{
    samples::writeDefaultStarField(path("star.fits"));
    std::ofstream(path("old.png")) << "an earlier picture";
    fs::create_directories(path("small"));
    std::ofstream(path("small/old.png")) << "an earlier picture";
    const std::string small = onTmpfs(path("small"), "size=64k");
    const struct {
        std::string name;
        std::string arguments;
        std::string before;
        std::string error;
    } cases[] = {
        // A full disk: a tmpfs smaller than the picture; then the device that is always full.
        {"full tmpfs", "-o " + path("small/old.png"), small,
         "cannot write " + path("small/old.png") + ": No space left on device"},
        // A file-size limit (in 512-byte blocks for this shell) below the picture's size.
        {"size limit", "-o " + path("old.png"), "ulimit -f 64;", "cannot write " + path("old.png") + ": File too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.before.empty() && c.name == "full tmpfs") {
            std::printf("no mount namespace here: the full tmpfs is left out\n");
            continue;
        }
        EXPECT_EQ(run("-q import " + path("star.fits") + " " + c.arguments, false, c.before), 2);
        EXPECT_EQ(errors, "tessary-host: " + path("star.fits") + ": " + c.error + "\n");
    }
    const std::string fullDevice = std::string(HOST_PROGRAM) + " --module " + FITS_MODULE_PATH + " import " +
                                   path("star.fits") + " -o - >/dev/full 2>" + path("stderr.txt");
    EXPECT_EQ(WEXITSTATUS(std::system(fullDevice.c_str())), 2);
    EXPECT_EQ(read(path("stderr.txt")), "tessary-host: " + path("star.fits") +
                                            ": cannot write the picture to standard output: No space left on device\n");
    EXPECT_EQ(read(path("old.png")), "an earlier picture");
    EXPECT_EQ(files(), (std::vector<std::string>{"old.png", "small", "star.fits"}));
}

// Each ending signal at several moments of a large write: the process ends
// by that signal, the temporary file is gone and the old file whole.
TEST_F(HostCommand, EndingSignalsDuringTheWriteRemoveTheTemporaryFile)
{
    samples::writeStarField(path("frame.fits"), 2048, 2048, samples::StarFieldFormat::Float32);
    ASSERT_EQ(run("--threads 1 -q import " + path("frame.fits") + " -o " + path("whole.png")), 0) << output;
    const uintmax_t whole = fs::file_size(path("whole.png"));
    int interrupted = 0;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        for (int eighths : {0, 3, 6}) {
            SCOPED_TRACE(std::string(strsignal(signal)) + " at " + std::to_string(eighths) + "/8 of the picture");
            std::ofstream(path("old.png")) << "an earlier picture";
            const pid_t host = start({"--threads", "1", "-q", "import", path("frame.fits"), "-o", path("old.png")});
            ASSERT_GT(host, 0);
            // The temporary file, once it holds that much of the picture, or
            // once it is gone, renamed or removed, after it was seen.
            bool seen = false;
            bool reached = false;
            for (int wait = 0; wait < 20000 && !reached; ++wait) {
                bool there = false;
                for (const auto& entry : fs::directory_iterator(path(""))) {
                    std::error_code gone;
                    const uintmax_t size = fs::file_size(entry.path(), gone);
                    if (entry.path().filename().string()[0] != '.' || gone)
                        continue;
                    there = true;
                    reached = size > 0 && size >= whole * static_cast<uintmax_t>(eighths) / 8;
                }
                if (seen && !there)
                    break;
                seen = seen || there;
                if (!reached)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            kill(host, signal);
            const int status = finish(host);
            // The old picture or the whole new one, whichever the signal
            // found: it may come after the rename, or after the end.
            const std::string left = read(path("old.png"));
            EXPECT_TRUE(left == "an earlier picture" || left == read(path("whole.png")));
            if (WIFEXITED(status)) {
                EXPECT_EQ(WEXITSTATUS(status), 0);
                EXPECT_TRUE(left != "an earlier picture");
            } else {
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
                interrupted += left == "an earlier picture";
            }
            EXPECT_EQ(files(), (std::vector<std::string>{"frame.fits", "old.png", "whole.png"}));
        }
    }
    // At the least, each signal as the write began.
    EXPECT_GE(interrupted, 3);
}

// Under a limit on the address space that rises step by step, from where
// the host starts to where the picture is written: every failure says "not
// enough memory" and names the file, and none leaves a file behind.
TEST_F(HostCommand, TooLittleMemoryReadsNotEnoughMemoryAndNamesTheFile)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit leaves";
#endif
    samples::writeUint8(path("small.fits"));
    samples::writeStarField(path("frame.fits"), 2048, 2048, samples::StarFieldFormat::Float32);
    auto limit = [](int megabytes) { return "ulimit -v " + std::to_string(megabytes * 1024) + ";"; };
    int start = 0;
    for (int megabytes = 8; megabytes <= 512 && start == 0; megabytes += 4)
        if (run("-q import " + path("small.fits") + " -o " + path("small.png"), false, limit(megabytes)) == 0)
            start = megabytes;
    ASSERT_GT(start, 0);
    fs::remove(path("small.png"));
    const std::string named = "tessary-host: " + path("frame.fits") + ": ";
    const std::vector<std::string> allowed = {named + "not enough memory\n", named + "not enough memory (result -108)\n",
                                              named + "cannot write " + path("frame.png") + ": not enough memory\n"};
    bool hostRanOut = false;
    bool written = false;
    for (int megabytes = start; megabytes <= start + 160 && !written; megabytes += 3) {
        SCOPED_TRACE(std::to_string(megabytes) + " MiB");
        written = run("--threads 2 -q import " + path("frame.fits") + " -o " + path("frame.png"), false,
                      limit(megabytes)) == 0;
        if (written)
            break;
        EXPECT_NE(std::find(allowed.begin(), allowed.end(), errors), allowed.end()) << errors;
        hostRanOut = hostRanOut || errors != allowed[1];
        EXPECT_EQ(files(), (std::vector<std::string>{"frame.fits", "small.fits"}));
    }
    EXPECT_TRUE(written);
    EXPECT_TRUE(hostRanOut);
}

}  // namespace
