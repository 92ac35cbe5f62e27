// tessary-host's command line: its options, each named once in one table
// that drives both the parsing and the --help text, and what a parse
// made of the arguments.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "HostFaults.h"
#include "ImportChoices.h"
#include "VersionRecord.h"

struct CommandLine {
    std::string command;
    std::string file;
    std::string directory;
    std::string modulePath;
    std::string output;
    bool interactive = false;
    bool dialog = false;
    bool window = false;
    std::string actionsPath;
    ImportChoices choices;
    HostFaults faults;
    std::string snapshotPath;
    std::string hostVersion = HOST_FILE_VERSION;
    VersionRecordOptions versionRecord;
    bool transparency = true;
    bool verbose = false;
    int threads = 0;  // 0: the default
    bool help = false;
};

struct CommandOption {
    // Where --help lists the option.
    enum class Group { general, choice, fault, other };
    // The form of the option that --help shows on one row: the value as
    // it names it, empty for an option without one, and what it does.
    // A form without a text shares the next option's row.
    struct Form {
        std::string value;
        std::string text;
    };
    // Takes the option's value into the command line; answers why the
    // value is refused, or nothing.
    using Take = std::function<std::string(CommandLine& line, const std::string& option, const std::string& value)>;

    std::vector<std::string> names;  // the short one first
    std::vector<Form> forms;         // the first form's value says whether the option takes one
    Group group;
    bool impliesDialog;
    Take take;

    bool takesValue() const { return !forms.front().value.empty(); }
};

// Every option, in the order --help lists them.
const std::vector<CommandOption>& commandOptions();

// The text -h and --help print.
std::string usageText();

struct ParsedCommandLine {
    enum class Kind { run, help, mistake } kind = Kind::run;
    // For a mistake: what is wrong, without the program's name; empty
    // when the usage text says it.
    std::string mistake;
};

// Reads the arguments after the program's name into line. Stops at -h or
// --help, and at the first mistake.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments, CommandLine& line);
