// One file's import as the command line asks for it, from the module's
// load to the picture written: what a single import and each file of a
// batch (ImportBatch) do alike, so that both write the same pictures and
// give the same reasons.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CommandLine.h"

class ActionScript;
class DesktopDialogs;
class PluginHost;
struct Picture;

// What the import tells as it goes; any may be left empty.
struct ImportObserver {
    // The selectors have run (for the trace).
    std::function<void(const PluginHost& host)> selectorsRan;
    // A note on a choice, or on actions left over, for standard error.
    std::function<void(const std::string& text)> note;
    // What the host saw the module do against the protocol.
    std::function<void(const std::string& error)> protocolError;
    // The stage the import is in, and how far it has come in it.
    std::function<void(const std::string& stage)> stage;
    std::function<void(int64_t done, int64_t total)> progress;
    // The temporary file the picture goes to until it is whole.
    std::function<void(const std::string& path)> temporary;
    // The picture received, before it is written, and once it is written.
    std::function<void(const Picture& picture)> received;
    std::function<void(const std::string& output)> written;
};

struct ImportOutcome {
    // 0 the picture written (or shown), 1 the module answered an error,
    // 2 the host could not go on.
    int exitCode = 0;
    // Why not, a line each.
    std::vector<std::string> reasons;
    // Whether the reasons are the file's, as "tessary-host: FILE: reason"
    // says them, rather than the command line's or the host's own: the
    // choices or actions the dialog refused, by their option or action, or
    // a module or display that cannot be had.
    bool aboutTheFile = true;
};

// Imports file through the module at modulePath and writes the picture to
// output: a file, standardOutputName, or nothing (with --window the
// picture is then shown). The module's thread count is the caller's to set.
ImportOutcome runImport(const CommandLine& line, const std::string& file, const std::string& modulePath,
                         const std::string& output, const ImportObserver& observer);

// The editor hands a module only files it could open: why it could not
// open this one (the system's words), or nothing.
std::optional<std::string> whyUnopenable(const std::string& file);

// What the user does in the dialogs: the choices first, then the actions
// file's; after choices, OK unless the actions ended the dialog or a
// person is at the window. Null when the command line asks for nothing.
std::unique_ptr<ActionScript> userScript(const CommandLine& line);

// The user the command line asks for, as the host's dialogs meet them:
// what they do (userScript), and with --window the windows on the desktop.
struct HostUser {
    std::unique_ptr<ActionScript> script;
    std::unique_ptr<DesktopDialogs> desktop;

    HostUser();
    ~HostUser();
    HostUser(HostUser&&) noexcept;
};

// Sets the host up as the command line asks: with or without the user and
// the dialogs, the snapshot, the faults it plays, and the user, who must
// outlive the host's calls.
HostUser setUpHost(PluginHost& host, const CommandLine& line);

// The module's worker threads, which it reads from its environment.
void setModuleThreads(int threads);
