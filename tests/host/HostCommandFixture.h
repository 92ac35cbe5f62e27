// tessary-host as a person runs it, from the tests: the program with
// arguments, in a folder of the test's own, and what it answered and wrote.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

class HostCommand : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Runs the host with arguments as the shell splits them, on the module
    // built beside it unless it is to pick one by the file's extension;
    // answers its exit code and keeps what it wrote: errors its standard
    // error, output that and its standard output before it. before runs in
    // the same shell first ("ulimit -f 64;").
    int run(const std::string& arguments, bool pickModule = false, const std::string& before = std::string());

    // Starts the host with these arguments and the module built beside it,
    // its standard output and error into the folder's files; answers its
    // process, to be ended by finish, or -1.
    pid_t start(const std::vector<std::string>& arguments);
    // Waits for the process; answers its wait status.
    static int finish(pid_t process);

    // Runs the host with the arguments, its standard error on a terminal
    // this many columns wide; answers what the terminal received (nothing
    // when no terminal can be had), and how long the host ran in seconds.
    std::string runOnTerminal(const std::vector<std::string>& arguments, int columns, double& seconds);

    static std::string read(const std::string& file);
    // Files in the folder other than the host's captured output, hidden ones too.
    std::vector<std::string> files() const;
    // The lines of a text.
    static std::vector<std::string> lines(const std::string& text);

    std::string output;
    std::string errors;

private:
    std::vector<std::string> hostArguments(const std::vector<std::string>& arguments) const;

    std::filesystem::path dir_;
};
