// tessary-host's command line: its options, each named once in one table
// that drives both the parsing and the --help text, and what a parse
// made of the arguments.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "HostFaults.h"
#include "ImportChoices.h"
#include "PictureWriter.h"
#include "VersionRecord.h"

// The output that stands for standard output.
inline constexpr char standardOutputName[] = "-";

struct CommandLine {
    std::string command;
    std::vector<std::string> files;  // import's
    std::string directory;           // plugins'
    std::string modulePath;
    std::string output;
    std::string outputDirectory;  // a batch's: every file's picture goes there
    std::optional<PictureFormat> format;
    int jobs = 0;  // 0: the default
    bool skipExisting = false;
    bool quiet = false;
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
    bool version = false;

    bool batch() const { return !outputDirectory.empty(); }
    // Whether the selector trace goes to standard output.
    bool traced() const { return !quiet && output != standardOutputName; }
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
// The line --version prints.
std::string versionText();

// The most imports a batch runs at once.
inline constexpr int mostJobs = 256;

struct ParsedCommandLine {
    enum class Kind { run, help, version, mistake } kind = Kind::run;
    // For a mistake: what is wrong, without the program's name; empty
    // when the usage text says it.
    std::string mistake;
};

// Reads the arguments after the program's name into line: options
// anywhere, a long one's value after it or after "=", and operands only
// after "--". Stops at -h, --help or --version, and at the first mistake.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments, CommandLine& line);
