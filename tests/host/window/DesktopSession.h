// What the window tests do on the X display: run tessary-host as a
// process of its own, find its windows, move the pointer, click and type
// into them with xdotool, and read their pixels back with xwd. Every wait
// is bounded; a tool that fails, or a wait that runs out, throws
// std::runtime_error with what went wrong.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// tessary-host running in a directory, its standard output and error in
// one file there. The destructor ends a host still running.
class HostProcess {
public:
    // display, when given, replaces DISPLAY; an empty one leaves it unset.
    HostProcess(const std::vector<std::string>& arguments, const std::string& directory, const std::string& outputFile,
                const std::optional<std::string>& display = std::nullopt);
    ~HostProcess();
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    // The exit code; throws when the host does not end in time.
    int wait(std::chrono::seconds limit = std::chrono::seconds(120));

private:
    pid_t pid_;
    bool ended_ = false;
};

// An X server of a case's own, which the case can take away from the
// programs that show windows on it. The destructor ends one still running.
class XServer {
public:
    // Xvfb on a display it picks itself; throws when it does not start.
    XServer();
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& display() const { return display_; }
    // Ends the server and waits for it.
    void end();

private:
    pid_t pid_ = -1;
    std::string display_;
};

// A window's pixels as the X server shows them, red, green and blue.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    const uint8_t* at(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

namespace desktop {

// The X display's first visible window whose title matches the regular
// expression, waiting for it to be mapped.
std::string findWindow(const std::string& titlePattern);
std::string windowName(const std::string& window);
// Its size, "WIDTHxHEIGHT".
std::string windowSize(const std::string& window);
void focus(const std::string& window);
// Runs xdotool with the arguments.
void xdotool(const std::string& arguments);
void clickAt(const std::string& window, int x, int y);
Screenshot capture(const std::string& window);

// A command's standard output; throws when it fails or takes more than a minute.
std::string run(const std::string& command);
std::string readFile(const std::string& path);

}  // namespace desktop
