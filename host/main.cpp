// tessary-host: loads the FITS module and drives it as the image editor
// would, printing what happened.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ActionScript.h"
#include "CommandLine.h"
#include "DesktopDialogs.h"
#include "HostFaults.h"
#include "HostVersionChoice.h"
#include "HostProtocol.h"
#include "ModuleRegistry.h"
#include "PictureWriter.h"
#include "PluginHost.h"
#include "ModuleThreads.h"
#include "ProgramDirectory.h"

namespace {

std::string defaultModulePath()
{
    return programDirectory() + "FitsFormat.kvf";
}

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
    if (registry.modules().empty())
        std::printf("no modules in %s\n", directory.c_str());
    for (const RegisteredModule& module : registry.modules()) {
        const PluginProperties& properties = module.properties;
        std::string extensions;
        for (const std::string& extension : properties.extensions)
            extensions += (extensions.empty() ? "" : " ") + extension;
        std::printf("%s\n  file:        %s\n  kind:        %s\n  version:     %u.%u\n"
                    "  entry point: %s\n  extensions:  %s\n",
                    properties.name.c_str(), module.path.c_str(), describeKind(properties.kind).c_str(),
                    properties.version >> 16, properties.version & 0xFFFF, properties.entryPoint.c_str(),
                    extensions.empty() ? "(none)" : extensions.c_str());
    }
    return 0;
}

// The module the host would open the file with, as the editor picks one:
// by the extensions the property lists declare.
std::string moduleForImport(const std::string& file)
{
    ModuleRegistry registry(programDirectory());
    reportSkipped(registry);
    const RegisteredModule* module = registry.moduleForFile(file);
    if (module == nullptr)
        throw std::runtime_error("no module beside this program reads " + file + " (extension \"" +
                                 formatExtension(file) + "\"); name one with --module");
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

void report(const PluginHost& host, bool verbose)
{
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
        std::printf("dialog %d \"%s\": title \"%s\"", run.resourceId, run.name.c_str(), run.title.c_str());
        if (run.initResult != 0)
            std::printf(", init failed with 0x%08X\n", static_cast<unsigned>(run.initResult));
        else
            std::printf(", ended with %d%s\n", run.result, run.accepted ? " (accepted)" : "");
    }
    for (const std::string& snapshot : host.dialogs.snapshots)
        std::printf("snapshot: wrote %s\n", snapshot.c_str());
    for (const std::string& error : host.dialogs.protocolErrors)
        std::fprintf(stderr, "host: %s\n", error.c_str());
    if (host.dialogs.liveImageCount() != 0)
        std::fprintf(stderr, "host: %zu dialog images were never destroyed\n", host.dialogs.liveImageCount());
    for (const std::string& error : host.services.protocolErrors)
        std::fprintf(stderr, "host: %s\n", error.c_str());
    for (const std::string& error : host.buffers.protocolErrors)
        std::fprintf(stderr, "host: %s\n", error.c_str());
    for (const std::string& error : host.receiver.protocolErrors)
        std::fprintf(stderr, "host: %s\n", error.c_str());
}

// A progress bar on stderr, for a person watching a terminal.
void drawProgress(int32_t done, int32_t total)
{
    if (total <= 0)
        return;
    constexpr int width = 40;
    int filled = static_cast<int>(static_cast<int64_t>(done) * width / total);
    filled = filled < 0 ? 0 : filled > width ? width : filled;
    std::fprintf(stderr, "\r[%.*s%*s] %3d%%", filled, "########################################", width - filled, "",
                 static_cast<int>(static_cast<int64_t>(done) * 100 / total));
    if (done >= total)
        std::fputc('\n', stderr);
}

// The about request always ends cancelled, the module's way of saying it
// left the document alone; for a person it succeeded when the box was
// shown and closed.
int aboutExitCode(const PluginHost& host, int16_t result)
{
    const std::vector<DialogRun>& runs = host.dialogs.runs;
    if (!runs.empty() && std::all_of(runs.begin(), runs.end(), [](const DialogRun& run) { return run.initResult == 0; }))
        return 0;
    std::fprintf(stderr, "tessary-host: the module showed no about box (result %d)%s\n", result,
                 host.withDialogs ? "" : "; it shows one to a user: see --dialog and --window");
    return 1;
}

// What the user does in the dialogs: the choices first, then the file's
// actions; after choices, OK unless the file ended the dialog itself or a
// person is at the window. Null when the command line asks for nothing.
std::unique_ptr<ActionScript> userScript(const CommandLine& line)
{
    if (line.actionsPath.empty() && !line.choices.any())
        return nullptr;
    auto script = std::make_unique<ActionScript>();
    line.choices.addTo(*script, line.transparency);
    if (!line.actionsPath.empty())
        for (const UserAction& action : readUserActions(line.actionsPath))
            script->add(action);
    if (line.choices.any() && !script->endsDialog() && !line.window)
        script->add(UserAction(UserAction::Kind::ok));
    return script;
}

// Whether a dialog run's user could not do what it was told; prints why.
bool userFailed(const PluginHost& host)
{
    bool failed = false;
    for (const DialogRun& run : host.dialogs.runs) {
        if (!run.failure.empty()) {
            std::fprintf(stderr, "tessary-host: %s\n", run.failure.c_str());
            failed = true;
        }
    }
    return failed;
}

// The import's end for the person: why it failed, or the picture, written
// out or shown.
int finishImport(const PluginHost& host, const CommandLine& line, int16_t result, DesktopDialogs* desktop)
{
    if (result != resultSuccess) {
        std::fprintf(stderr, "tessary-host: %s: %s (result %d)\n", line.file.c_str(),
                     host.failureReason(result).c_str(), result);
        return 1;
    }
    const Picture& picture = host.receiver.picture;
    std::printf("picture: %d x %d, %d bits, %d plane%s\n", picture.width, picture.height, picture.depth,
                picture.planeCount, picture.planeCount == 1 ? "" : "s");
    if (!line.output.empty()) {
        writePicture(picture, line.output, line.threads > 0 ? line.threads : defaultPictureThreads());
        std::printf("wrote %s\n", line.output.c_str());
    } else if (desktop != nullptr) {
        std::fflush(stdout);
        desktop->view(picture, line.file);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    CommandLine line;
    const ParsedCommandLine parsed = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), line);
    switch (parsed.kind) {
    case ParsedCommandLine::Kind::help: std::fputs(usageText().c_str(), stdout); return 0;
    case ParsedCommandLine::Kind::mistake:
        if (parsed.mistake.empty())
            std::fputs(usageText().c_str(), stderr);
        else
            std::fprintf(stderr, "tessary-host: %s\n", parsed.mistake.c_str());
        return 2;
    case ParsedCommandLine::Kind::run: break;
    }
    const char* display = std::getenv("DISPLAY");
    if (line.window && (display == nullptr || *display == '\0')) {
        std::fprintf(stderr, "tessary-host: --window needs an X display (DISPLAY is not set)\n");
        return 2;
    }
    try {
        if (line.command == "plugins")
            return listPlugins(line.directory);
        // The editor hands a module only files it could open.
        if (line.command == "import" && access(line.file.c_str(), R_OK) != 0) {
            std::fprintf(stderr, "tessary-host: %s: %s\n", line.file.c_str(), std::strerror(errno));
            return 2;
        }
        if (std::optional<int> exitCode = chooseHostVersion(line.hostVersion, line.versionRecord))
            return *exitCode;
        std::string modulePath = line.modulePath;
        if (modulePath.empty())
            modulePath = line.command == "import" ? moduleForImport(line.file) : defaultModulePath();
        // The module reads its thread count from its environment; putenv
        // keeps the text, which lives as long as the program.
        static std::string threadsSetting;
        if (line.threads > 0) {
            threadsSetting = std::string(moduleThreadsVariable) + "=" + std::to_string(line.threads);
            putenv(threadsSetting.data());
        }
        PluginHost host(modulePath);
        host.noInteraction = !line.interactive && !line.dialog;
        host.withDialogs = line.dialog;
        host.presetTransparency = line.transparency;
        host.dialogs.finalSnapshotPath = line.snapshotPath;
        line.faults.applyTo(host);
        std::unique_ptr<ActionScript> script = userScript(line);
        if (script)
            host.dialogs.user = [&script](ModalDialog& dialog) { script->play(dialog); };
        std::unique_ptr<DesktopDialogs> desktop;
        if (line.window) {
            desktop = std::make_unique<DesktopDialogs>(script.get());
            host.dialogs.user = [&desktop](ModalDialog& dialog) { desktop->run(dialog); };
            host.services.onAlert = [&desktop](const std::string& message) { desktop->alert(message); };
        }
        if (isatty(STDERR_FILENO))
            host.receiver.onProgress = drawProgress;
        int16_t result = line.command == "about" ? host.about() : host.importFile(line.file);
        report(host, line.verbose);
        if (script)
            for (const std::string& note : script->notes())
                std::fprintf(stderr, "tessary-host: %s\n", note.c_str());
        if (userFailed(host))
            return 2;
        if (script && script->remaining() != 0)
            std::fprintf(stderr, "tessary-host: %zu actions were left over\n", script->remaining());
        if (line.command == "about")
            return aboutExitCode(host, result);
        return finishImport(host, line, result, desktop.get());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "tessary-host: %s\n", error.what());
        return 2;
    }
}
