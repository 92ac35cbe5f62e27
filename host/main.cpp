// tessary-host: loads the FITS module and drives it as the image editor
// would, printing what happened.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ActionScript.h"
#include "CommandLine.h"
#include "FileImport.h"
#include "HostProtocol.h"
#include "HostVersionChoice.h"
#include "ImportBatch.h"
#include "ModuleRegistry.h"
#include "PluginHost.h"
#include "ProcessSignals.h"
#include "ProgramDirectory.h"
#include "ProgressLine.h"
#include "StandardStreams.h"

namespace {

// The name is appended without a separator, so the directory must already end with one.
std::string defaultModulePath()
{
    return programDirectory() + "FitsFormat.kvf";
}

// Goes to standard error, which leaves standard output to the listing or the trace.
void reportSkipped(const ModuleRegistry& registry)
{
    for (const SkippedModule& module : registry.skipped())
        std::fprintf(stderr, "tessary-host: skipped %s: %s\n", module.path.c_str(), module.reason.c_str());
}

// The plugins command: every module found, as its property list declares it.
int listPlugins(const std::string& directory)
{
    ModuleRegistry registry(directory);
    reportSkipped(registry);
    // An empty directory is not an error: the loop below prints nothing and the result is still 0.
    if (registry.modules().empty())
        std::printf("no modules in %s\n", directory.c_str());
    for (const RegisteredModule& module : registry.modules()) {
        const PluginProperties& properties = module.properties;
        std::string extensions;
        // The blank goes before each extension but the first, so "fit" and "fts" become "fit fts".
        for (const std::string& extension : properties.extensions)
            extensions += (extensions.empty() ? "" : " ") + extension;
        // The version holds its major number in the upper 16 bits and its minor in the lower:
        // 0x00010002 prints as 1.2.
        std::printf("%s\n  file:        %s\n  kind:        %s\n  version:     %u.%u\n"
                    "  entry point: %s\n  extensions:  %s\n",
                    properties.name.c_str(), module.path.c_str(), describeKind(properties.kind).c_str(),
                    properties.version >> 16, properties.version & 0xFFFF, properties.entryPoint.c_str(),
                    extensions.empty() ? "(none)" : extensions.c_str());
    }
    return 0;
}

// The module the host would open the file with, as the editor picks one:
// by the extensions the property lists declare; named in the trace.
std::string moduleForImport(const std::string& file, bool traced)
{
    // The search covers the program's own directory; the directory given to the plugins command
    // plays no part here.
    ModuleRegistry registry(programDirectory());
    reportSkipped(registry);
    // The pointer refers to the local registry's data, so the path is returned as a copy.
    const RegisteredModule* module = registry.moduleForFile(file);
    if (module == nullptr)
        throw std::runtime_error(noModuleReason(file));
    if (traced)
        std::printf("module: %s (%s)\n", module->properties.name.c_str(), module->path.c_str());
    return module->path;
}

const char* selectorName(int16_t selector)
{
    switch (selector) {
    case selectorAbout: return "about";
    case selectorReadPrepare: return "prepare read";
    case selectorReadStart: return "start read";
    case selectorReadContinue: return "continue read";
    case selectorReadFinish: return "finish read";
    default: return "other";
    }
}

// What the module did, on standard output.
void printTrace(const PluginHost& host, bool verbose)
{
    // The trace is grouped by sort, not by time: an alert raised during an early selector is
    // printed after the last selector line.
    for (const SelectorCall& call : host.calls)
        std::printf("selector %d (%s): result %s\n", call.selector, selectorName(call.selector),
                    describeResult(call.result).c_str());
    for (const std::string& alert : host.services.alerts)
        std::printf("alert: %s\n", alert.c_str());
    for (const std::string& caption : host.services.progressCaptions)
        std::printf("progress: %s\n", caption.c_str());
    if (verbose)
        for (const SuiteEvent& event : host.services.suiteEvents)
            std::printf("suite %s: \"%s\" %d -> %u\n", event.acquire ? "acquired" : "released",
                        event.name.c_str(), event.version, event.answer);
    for (const DialogRun& run : host.dialogs.runs) {
        // Left without a line end on purpose: one of the two branches below completes the line.
        std::printf("dialog %d \"%s\": title \"%s\"", run.resourceId, run.name.c_str(), run.title.c_str());
        // When init failed, the run's result is not printed. The cast shows the code's bit
        // pattern, so -1 appears as 0xFFFFFFFF.
        if (run.initResult != 0)
            std::printf(", init failed with 0x%08X\n", static_cast<unsigned>(run.initResult));
        else
            std::printf(", ended with %d%s\n", run.result, run.accepted ? " (accepted)" : "");
    }
    for (const std::string& snapshot : host.dialogs.snapshots)
        std::printf("snapshot: wrote %s\n", snapshot.c_str());
}

void printProtocolError(const std::string& error)
{
    std::fprintf(stderr, "host: %s\n", error.c_str());
}

// The about request always ends cancelled, the module's way of saying it
// left the document alone; for a person it succeeded when the box was
// shown and closed.
int aboutExitCode(const PluginHost& host, int16_t result)
{
    const std::vector<DialogRun>& runs = host.dialogs.runs;
    // The empty test is needed because all_of answers true for no runs at all. One failed init
    // among several dialogs is enough for exit code 1.
    if (!runs.empty() && std::all_of(runs.begin(), runs.end(), [](const DialogRun& run) { return run.initResult == 0; }))
        return 0;
    std::fprintf(stderr, "tessary-host: the module showed no about box (result %d)%s\n", result,
                 host.withDialogs ? "" : "; it shows one to a user: see --dialog and --window");
    return 1;
}

// The about box, shown to the user the command line asks for.
int showAbout(const CommandLine& line, const std::string& modulePath)
{
    PluginHost host(modulePath);
    // The user must be in place before about() runs the dialog. It also owns the script that the
    // raw pointer below refers to, so it has to live to the end of this function; the pointer is
    // null when there is no script.
    const HostUser user = setUpHost(host, line);
    ActionScript* script = user.script.get();
    const int16_t result = host.about();
    if (line.traced())
        printTrace(host, line.verbose);
    for (const std::string& error : host.protocolErrors())
        printProtocolError(error);
    if (script)
        for (const std::string& note : script->notes())
            std::fprintf(stderr, "tessary-host: %s\n", note.c_str());
    // Every failure is printed before the function gives up, and a refused action decides the exit
    // code ahead of whether the box was shown.
    bool refused = false;
    for (const DialogRun& run : host.dialogs.runs) {
        if (!run.failure.empty()) {
            std::fprintf(stderr, "tessary-host: %s\n", run.failure.c_str());
            refused = true;
        }
    }
    if (refused)
        return 2;
    // Leftover actions are only mentioned; they do not change the exit code.
    if (script && script->remaining() != 0)
        std::fprintf(stderr, "tessary-host: %zu actions were left over\n", script->remaining());
    return aboutExitCode(host, result);
}

// One file, as the person at the terminal sees it: the trace on standard
// output, the progress and the reasons on standard error.
int importOne(const CommandLine& line)
{
    const std::string& file = line.files.front();
    // Checked before a module is looked for, so a file that cannot be opened is reported as such
    // and not as one that no module takes.
    if (std::optional<std::string> why = whyUnopenable(file)) {
        std::fprintf(stderr, "tessary-host: %s: %s\n", file.c_str(), why->c_str());
        return 2;
    }
    // A module named on the command line bypasses the registry, so the file's extension is not
    // consulted and no "module:" line is traced.
    const std::string modulePath = line.modulePath.empty() ? moduleForImport(file, line.traced()) : line.modulePath;
    std::optional<ProgressLine> progress;
    // With standard error redirected to a file or pipe, no progress line is made, and makeRoom
    // does nothing.
    if (!line.quiet && isTerminal(stderr))
        progress.emplace(stderr);
    // Other lines on the terminal go below the progress line, which comes back after them.
    auto makeRoom = [&] {
        if (progress)
            progress->clear();
    };
    // Progress reports carry only numbers, so the latest stage name is kept here for them. The
    // observer's functions hold references to this and the other locals, so they must not be
    // called after importOne returns.
    std::string stage;
    ImportObserver observer;
    observer.note = [&](const std::string& note) {
        makeRoom();
        std::fprintf(stderr, "tessary-host: %s\n", note.c_str());
    };
    observer.protocolError = [&](const std::string& error) {
        makeRoom();
        printProtocolError(error);
    };
    // Without a progress line, the stage and progress functions stay unset, as the tracing ones
    // below do when nothing is traced.
    if (progress) {
        observer.stage = [&](const std::string& now) {
            stage = now;
            progress->show(stage);
        };
        observer.progress = [&](int64_t done, int64_t total) { progress->show(stage, done, total); };
    }
    if (line.traced()) {
        // The trace goes to standard output, but both streams may share one terminal, so the
        // progress line is cleared first.
        observer.selectorsRan = [&](const PluginHost& host) {
            makeRoom();
            printTrace(host, line.verbose);
        };
        observer.received = [&](const Picture& picture) {
            makeRoom();
            std::printf("picture: %d x %d, %d bits, %d plane%s\n", picture.width, picture.height, picture.depth,
                        picture.planeCount, picture.planeCount == 1 ? "" : "s");
        };
        observer.written = [](const std::string& output) { std::printf("wrote %s\n", output.c_str()); };
    }
    const ImportOutcome outcome = runImport(line, file, modulePath, line.output, observer);
    // Ends the progress line before the reasons are printed, which therefore need no makeRoom.
    progress.reset();
    for (const std::string& reason : outcome.reasons) {
        // The file is named only when the reason concerns it, so that other troubles are not
        // blamed on it.
        if (outcome.aboutTheFile)
            std::fprintf(stderr, "tessary-host: %s: %s\n", file.c_str(), reason.c_str());
        else
            std::fprintf(stderr, "tessary-host: %s\n", reason.c_str());
    }
    return outcome.exitCode;
}

}  // namespace

// Settles help, version and mistakes first, then what the environment must offer, and only then
// runs a command. Mistakes, a missing display and exceptions caught here all exit with 2;
// otherwise the command chooses the code.
int main(int argc, char** argv)
{
    CommandLine line;
    const ParsedCommandLine parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), line);
    switch (parsed.kind) {
    case ParsedCommandLine::Kind::help: std::fputs(usageText().c_str(), stdout); return 0;
    case ParsedCommandLine::Kind::version: std::fputs(versionText().c_str(), stdout); return 0;
    case ParsedCommandLine::Kind::mistake:
        // An empty mistake stands for no particular complaint, so the usage text is shown instead,
        // on standard error since it was not asked for.
        if (parsed.mistake.empty())
            std::fputs(usageText().c_str(), stderr);
        else
            std::fprintf(stderr, "tessary-host: %s\n", parsed.mistake.c_str());
        return 2;
    case ParsedCommandLine::Kind::run: break;
    }
    removeTemporariesOnEndingSignals();
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as unset. The null test must precede the dereference.
    if (line.window && (display == nullptr || *display == '\0')) {
        std::fprintf(stderr, "tessary-host: --window needs an X display (DISPLAY is not set)\n");
        return 2;
    }
    try {
        // Listing returns before the host version and thread settings, neither of which it uses.
        if (line.command == "plugins")
            return listPlugins(line.directory);
        // A value here is a final exit code; an empty optional lets the run go on.
        if (std::optional<int> exitCode = chooseHostVersion(line.hostVersion, line.versionRecord))
            return *exitCode;
        // Without a positive thread count the setting is left alone, and a batch is not given it
        // at this point.
        if (line.threads > 0 && !line.batch())
            setModuleThreads(line.threads);
        // About has no file to pick a module by, hence the default path; importOne asks the
        // registry instead.
        if (line.command == "about")
            return showAbout(line, line.modulePath.empty() ? defaultModulePath() : line.modulePath);
        // Must come before the general handler, which would also catch bad_alloc, as it derives
        // from std::exception. The fixed text needs no string to be built while memory is short.
        return line.batch() ? runBatch(line) : importOne(line);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "tessary-host: not enough memory\n");
        return 2;
    } catch (const std::exception& error) {
        // Errors such as moduleForImport finding no module for the file end up here.
        std::fprintf(stderr, "tessary-host: %s\n", error.what());
        return 2;
    }
}
