/*
 * Starts the host program and a virtual X server as child processes, and drives and photographs
 * windows through command-line tools. HostProcess and XServer each own one child, which their
 * destructors end if it is still there. The desktop functions pass their commands through run(),
 * which turns a failing tool into an exception. They name no display themselves, so DISPLAY in
 * this process's environment must already point at the server. The window id that findWindow()
 * returns is what the other window functions take.
 */
#include "DesktopSession.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

// The waits of the tools, generous for a loaded machine.
constexpr char toolTimeout[] = "timeout 60 ";

// Makes one shell word of any text. Inside single quotes only the quote itself is special, so it
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The caller must ensure that four bytes exist from the offset on. The cast to uint8_t keeps a
// char above 127 from being sign-extended over the bytes already gathered. The bytes 00 00 05 00
// give 1280.
uint32_t bigEndian(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

// The sample a mask selects, as 8 bits.
uint8_t channel(uint32_t pixel, uint32_t mask)
{
    // Without this the search for the lowest set bit below would never end.
    if (mask == 0)
        return 0;
    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;
    uint32_t value = (pixel & mask) >> shift;
    uint32_t top = mask >> shift;
    // Scales by the mask's own maximum, so narrower channels also reach 255: under the mask 0xF800
    // the maximum is 31, and a sample of 16 becomes 16 * 255 / 31 = 131.
    return static_cast<uint8_t>(value * 255 / top);
}

}  // namespace

// Runs the host in the given directory with its output and errors in one file. Without a display
// value the child inherits DISPLAY unchanged; an empty value removes it, and any other replaces
// it.
HostProcess::HostProcess(const std::vector<std::string>& arguments, const std::string& directory,
                         const std::string& outputFile, const std::optional<std::string>& display)
{
    std::vector<std::string> words = {HOST_PROGRAM, "--module", FITS_MODULE_PATH};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // The pointers refer into the strings of words, so they are taken only once that vector is
    // complete; growing it afterwards could move the strings.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    std::string displayEntry = "DISPLAY=" + display.value_or("");
    std::vector<char*> env;
    for (char** each = environ; *each != nullptr; ++each)
        if (!display || std::strncmp(*each, "DISPLAY=", 8) != 0)
            env.push_back(*each);
    if (display && !display->empty())
        env.push_back(displayEntry.data());
    env.push_back(nullptr);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // File actions run in the order they are added, so a relative output path is resolved against
    // the new directory.
    posix_spawn_file_actions_addchdir_np(&files, directory.c_str());
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Comes after the open above, so that both streams share one file and one write position
    // instead of overwriting each other.
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    int failed = posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&files);
    // posix_spawn returns the error number rather than setting errno.
    if (failed != 0)
        throw std::runtime_error(std::string("cannot start ") + HOST_PROGRAM + ": " + std::strerror(failed));
}

HostProcess::~HostProcess()
{
    // Once wait() has collected the child, its process id may belong to another process and must
    // not be signalled.
    if (ended_)
        return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

// Polls every 50 ms rather than blocking, so that the limit can be kept. A child killed by a
// signal yields 128 plus its number, as in a shell: 139 for signal 11. After a timeout the child
// is still running and is left to the destructor.
int HostProcess::wait(std::chrono::seconds limit)
{
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            ended_ = true;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (std::chrono::steady_clock::now() > deadline)
            throw std::runtime_error("tessary-host did not end within " + std::to_string(limit.count()) + " s");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Lets Xvfb pick a free display and report its number through a pipe, so that servers running side
// by side do not collide. The constructor returns only once the number has arrived, which is when
// clients can connect.
XServer::XServer()
{
    int numberPipe[2];
    if (pipe(numberPipe) != 0)
        throw std::runtime_error(std::string("no pipe for the X server: ") + std::strerror(errno));
    // The server writes its display's number to descriptor 3 once it takes connections.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, numberPipe[1], 3);
    posix_spawn_file_actions_addclose(&files, numberPipe[0]);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>("Xvfb"), const_cast<char*>("-displayfd"), const_cast<char*>("3"),
                    const_cast<char*>("-noreset"), const_cast<char*>("-screen"), const_cast<char*>("0"),
                    const_cast<char*>("1280x1024x24"), const_cast<char*>("-nolisten"), const_cast<char*>("tcp"),
                    nullptr};
    int failed = posix_spawnp(&pid_, "Xvfb", &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    // The parent's copy of the write end has to be closed, or the read below would see no end of
    // file if the server died early.
    close(numberPipe[1]);
    if (failed != 0) {
        close(numberPipe[0]);
        pid_ = -1;
        throw std::runtime_error(std::string("cannot start Xvfb: ") + std::strerror(failed));
    }
    std::string number;
    pollfd ready{numberPipe[0], POLLIN, 0};
    char c = 0;
    // Stops at the newline, at end of file, or when nothing arrives for 30 s. The characters "99"
    // and a newline make the display ":99".
    while (poll(&ready, 1, 30000) == 1 && read(numberPipe[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(numberPipe[0]);
    if (number.empty()) {
        // A constructor that throws gets no destructor call, so the child is ended here.
        end();
        throw std::runtime_error("Xvfb gave no display number within 30 s");
    }
    display_ = ":" + number;
}

XServer::~XServer()
{
    end();
}

// Waits for the server to exit, so no zombie is left. Resetting pid_ makes a second call do
// nothing.
void XServer::end()
{
    if (pid_ < 0)
        return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

namespace desktop {

// Returns the command's output. The text goes to a shell, so callers must quote whatever may hold
// special characters. Error output is merged in so that the exception can show it, and a tool that
// exceeds the time limit fails too, because timeout then exits with 124.
std::string run(const std::string& command)
{
    std::string full = toolTimeout + command + " 2>&1";
    std::FILE* pipe = popen(full.c_str(), "r");
    if (pipe == nullptr)
        throw std::runtime_error("cannot run " + command);
    std::string output;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    int status = pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(command + " failed (status " + std::to_string(WEXITSTATUS(status)) + "): " + output);
    return output;
}

// A file that cannot be opened gives an empty string, not an error, so callers must check what
// they get.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string findWindow(const std::string& titlePattern)
{
    // Asked again until it shows: a search finds nothing before, and fails
    // on a window that goes away under it, as the dialog's does when the
    // viewer comes.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (;;) {
        try {
            std::string found = run("xdotool search --onlyvisible --name " + quoted(titlePattern));
            // xdotool prints one window id per line; with several matches the first is taken.
            return found.substr(0, found.find('\n'));
        } catch (const std::runtime_error& error) {
            if (std::chrono::steady_clock::now() > deadline)
                throw std::runtime_error("no window named like " + titlePattern + " within a minute: " + error.what());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

std::string windowName(const std::string& window)
{
    std::string name = run("xdotool getwindowname " + window);
    return name.substr(0, name.find('\n'));
}

std::string windowSize(const std::string& window)
{
    std::string geometry = run("xdotool getwindowgeometry " + window);
    size_t at = geometry.find("Geometry: ");
    if (at == std::string::npos)
        throw std::runtime_error("no geometry in: " + geometry);
    // Skips the 10 characters of the label, so "Geometry: 697x601" yields "697x601".
    std::string size = geometry.substr(at + 10);
    return size.substr(0, size.find('\n'));
}

void focus(const std::string& window)
{
    // With --sync the tool returns only after the focus has changed, so keys sent next reach this
    // window.
    run("xdotool windowfocus --sync " + window);
}

void xdotool(const std::string& arguments)
{
    run("xdotool " + arguments);
}

void clickAt(const std::string& window, int x, int y)
{
    // The position is relative to the window, and moving and clicking in one call keeps the two
    // steps together.
    xdotool("mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(y) + " click 1");
}

// Has xwd dump the window to a temporary file, then decodes the dump into packed RGB rows from the
// top down.
Screenshot capture(const std::string& window)
{
    std::string file = "/tmp/window-test-" + std::to_string(getpid()) + ".xwd";
    run("xwd -silent -id " + window + " -out " + file);
    std::string bytes = readFile(file);
    std::remove(file.c_str());
    // XWD: a header of 32-bit big-endian fields, the window's name, the
    // colour map, then the pixels in the server's byte order.
    if (bytes.size() < 100)
        throw std::runtime_error("xwd wrote no header");
    uint32_t headerSize = bigEndian(bytes, 0);
    uint32_t width = bigEndian(bytes, 16);
    uint32_t height = bigEndian(bytes, 20);
    uint32_t byteOrder = bigEndian(bytes, 28);
    uint32_t bitsPerPixel = bigEndian(bytes, 44);
    uint32_t bytesPerLine = bigEndian(bytes, 48);
    uint32_t masks[3] = {bigEndian(bytes, 56), bigEndian(bytes, 60), bigEndian(bytes, 64)};
    uint32_t colours = bigEndian(bytes, 76);
    // The header size already includes the window's name, and each colour map entry takes 12
    // bytes: a header of 112 bytes with 256 colours puts the pixels at 112 + 3072 = 3184.
    size_t pixels = headerSize + colours * 12;
    if (bitsPerPixel != 32 || bytes.size() < pixels + static_cast<size_t>(bytesPerLine) * height)
        throw std::runtime_error("xwd wrote " + std::to_string(bitsPerPixel) + "-bit pixels or too few of them");
    Screenshot shot;
    shot.width = static_cast<int>(width);
    shot.height = static_cast<int>(height);
    shot.rgb.resize(static_cast<size_t>(width) * height * 3);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            // Rows are stepped by bytesPerLine, not width * 4, because the server may pad them.
            size_t at = pixels + static_cast<size_t>(y) * bytesPerLine + x * 4;
            uint32_t pixel = 0;
            for (int i = 0; i < 4; ++i) {
                uint32_t byte = static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
                // Byte order 0 means least significant byte first: the bytes 10 20 30 00 in hex
                // make 0x00302010, from which a red mask of 0xFF0000 selects 0x30.
                pixel |= byteOrder == 0 ? byte << (8 * i) : byte << (8 * (3 - i));
            }
            uint8_t* out = &shot.rgb[(static_cast<size_t>(y) * width + x) * 3];
            for (int c = 0; c < 3; ++c)
                out[c] = channel(pixel, masks[c]);
        }
    }
    return shot;
}

}  // namespace desktop
