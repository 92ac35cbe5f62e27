/*
 * Runs the host program as a child process, in a temporary folder that lasts for one test, and
 * hands back its exit and what it wrote. run goes through the shell and waits; start forks without
 * a shell, so that a test can signal the process before it calls finish; runOnTerminal gives
 * standard error a pseudo-terminal and collects what arrives there. All three write standard
 * output to the same file in the folder, so each launch replaces the last capture. Only run
 * refreshes output and errors; after start and finish a test reads the files itself.
 */
#include "HostCommandFixture.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Turns a forked child into the program; argv[0] must be a path, as execv does not search PATH. If
// that fails the child ends with 127, the shell's code for a command not found, and by _exit, so
// that the test's own exit handlers and buffered output do not run a second time.
[[noreturn]] void execute(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

}  // namespace

void HostCommand::SetUp()
{
    dir_ = fs::temp_directory_path() / ("fits-host-command-" + std::to_string(getpid()));
    fs::create_directories(dir_);
}

void HostCommand::TearDown()
{
    fs::remove_all(dir_);
}

int HostCommand::run(const std::string& arguments, bool pickModule, const std::string& before)
{
    const std::string module = pickModule ? std::string() : std::string(" --module ") + FITS_MODULE_PATH;
    // The shell splits and unquotes arguments, so a test quotes a value that holds spaces itself.
    const std::string command = before + " " + HOST_PROGRAM + module + " " + arguments + " >" + path("stdout.txt") +
                                " 2>" + path("stderr.txt");
    const int status = std::system(command.c_str());
    errors = read(path("stderr.txt"));
    // Standard output first, then standard error, whatever the order they were written in.
    output = read(path("stdout.txt")) + errors;
    // -1 when the shell did not end by an exit of its own.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> HostCommand::hostArguments(const std::vector<std::string>& arguments) const
{
    std::vector<std::string> all{HOST_PROGRAM, "--module", FITS_MODULE_PATH};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return all;
}

pid_t HostCommand::start(const std::vector<std::string>& arguments)
{
    // Built before the fork, so the child has only to open, redirect and execute.
    const std::vector<std::string> all = hostArguments(arguments);
    const std::string out = path("stdout.txt");
    const std::string err = path("stderr.txt");
    const pid_t process = fork();
    if (process == 0) {
        const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(outFd, STDOUT_FILENO);
        dup2(errFd, STDERR_FILENO);
        execute(all);
    }
    return process;
}

int HostCommand::finish(pid_t process)
{
    int status = 0;
    // A signal to the test may interrupt the wait, which then starts again.
    while (waitpid(process, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

std::string HostCommand::runOnTerminal(const std::vector<std::string>& arguments, int columns, double& seconds)
{
    const std::vector<std::string> all = hostArguments(arguments);
    int terminal = -1;
    int side = -1;
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = 24;
    if (openpty(&terminal, &side, nullptr, nullptr, &size) != 0)
        return std::string();
    const std::string out = path("stdout.txt");
    const auto began = std::chrono::steady_clock::now();
    const pid_t process = fork();
    if (process == 0) {
        close(terminal);
        const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(outFd, STDOUT_FILENO);
        dup2(side, STDERR_FILENO);
        execute(all);
    }
    // The terminal reads as ended only when no process holds this side open; with the parent's
    // copy left open the loop below would wait forever.
    close(side);
    if (process < 0) {
        close(terminal);
        return std::string();
    }
    std::string received;
    char bytes[4096];
    // The terminal reads as ended (EIO) once the host has closed it.
    for (ssize_t count; (count = ::read(terminal, bytes, sizeof bytes)) != 0;) {
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            break;
        received.append(bytes, static_cast<size_t>(count));
    }
    // Only after everything is read: a host waiting for room in the terminal's buffer could not
    // end.
    finish(process);
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    close(terminal);
    return received;
}

std::string HostCommand::read(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> HostCommand::files() const
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_))
        if (entry.path().filename() != "stdout.txt" && entry.path().filename() != "stderr.txt")
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> HostCommand::lines(const std::string& text)
{
    std::vector<std::string> all;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        all.push_back(line);
    return all;
}
