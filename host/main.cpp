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
#include "DesktopDialogs.h"
#include "HostFaults.h"
#include "HostVersionChoice.h"
#include "ImportChoices.h"
#include "HostProtocol.h"
#include "ModuleRegistry.h"
#include "PictureWriter.h"
#include "PluginHost.h"
#include "ModuleThreads.h"
#include "ProgramDirectory.h"

namespace {

const char usage[] =
    "usage: tessary-host [options] about\n"
    "       tessary-host [options] import FILE [-o OUT.png|OUT.pam]\n"
    "       tessary-host plugins [DIR]\n"
    "\n"
    "Loads the FITS import module and drives it through its selectors as the\n"
    "image editor does, printing the result of every call and every alert.\n"
    "\n"
    "commands:\n"
    "  about              ask the module for its about box (selector 0), which it\n"
    "                     shows to a user (--dialog or --window)\n"
    "  import FILE        open, read and finish FILE (selectors 1 to 4) and, with -o,\n"
    "                     write the picture received (.png or .pam, by extension);\n"
    "                     the module is the one beside this program whose property\n"
    "                     list declares FILE's extension (case ignored): the last\n"
    "                     one, or the one before a compression suffix .gz, .fz, .Z\n"
    "  plugins [DIR]      list the modules in DIR (default: beside this program) by\n"
    "                     their property lists, without loading them\n"
    "\n"
    "options:\n"
    "  -o, --output OUT   where import writes the picture; written atomically, so a\n"
    "                     failed import leaves no file and never a half picture\n"
    "  --module PATH      the module to load (default: for import, chosen by extension;\n"
    "                     for about, FitsFormat.kvf beside this program)\n"
    "  --interactive      run with the user: the module may show alerts, but no dialog\n"
    "  --dialog           run with the user and show the module's dialogs to a user\n"
    "                     who presses OK at once, unless --actions says otherwise\n"
    "  --actions FILE     what the user does in the dialogs, one action per line:\n"
    "                       choose ITEM \"TEXT\"|INDEX   type ITEM \"TEXT\"   click ITEM\n"
    "                       check ITEM   uncheck ITEM   press|drag|release|move ITEM X Y\n"
    "                       step ITEM N   snapshot FILE.png   ok   cancel\n"
    "                     (items by number, points in the item's pixels; implies --dialog)\n"
    "  --snapshot OUT.png the dialog as it looks just before it ends (implies --dialog)\n"
    "  --window           show the dialogs in windows on the X display, to the person\n"
    "                     at the screen (after any --actions); without -o, an import's\n"
    "                     picture opens in a viewer (implies --dialog)\n"
    "\n"
    "choices made in the import dialog, as a user would make them (each implies\n"
    "--dialog; after them, and after any --actions, the host presses OK unless\n"
    "--window leaves that to the person). One that changes nothing for the file\n"
    "is left out with a note; one the dialog refuses ends the run:\n"
    "  --image I --plane P  the entry \"Image I, Plane P\" of the image list\n"
    "  --stretch F        linear, log, sqrt, sqrtlog or loglog\n"
    "  --a A              the a of the stretch function\n"
    "  --black B --white W  the levels, typed into their edits, then Apply\n"
    "  --depth 8|16       the channels\n"
    "  --nulls black|transparent  how undefined pixels are delivered\n"
    "  --histogram linear|log  the histogram's y axis\n"
    "\n"
    "failures the host plays, to try a module's own failure paths (repeatable):\n"
    "  --fault suite=NAME the suite broker answers that it has no suite NAME\n"
    "  --fault blocks=N   the broker refuses memory blocks from its N-th request on\n"
    "  --fault stop=N     the host stops the import as the N-th row arrives (rows of\n"
    "                     every plane counted, the transparency plane's after the\n"
    "                     grey's)\n"
    "\n"
    "  --no-transparency  do not offer the module a transparency plane\n"
    "  --host-version TEXT  the FileVersion in the host's version record (default " HOST_FILE_VERSION ")\n"
    "  --no-version-translation  leave the translation entry out of the version record\n"
    "  --no-internal-name leave the InternalName entry out of the version record\n"
    "  --threads N        worker threads for the module's passes over the plane and for\n"
    "                     the PNG encoder (default: one per processor); the\n"
    "                     picture is the same whatever the count\n"
    "  -v, --verbose      also print suites acquired and released\n"
    "  -h, --help         show this text\n"
    "\n"
    "exit status: 0 success (for about: the box was shown and closed); 1 the module\n"
    "answered an error, said in one line on stderr; 2 the host could not go on\n"
    "(command line, module, display, or a choice or action the dialog refused).\n";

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
};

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

bool hasPngExtension(const std::string& path)
{
    return path.size() >= 4 && path.compare(path.size() - 4, 4, ".png") == 0;
}

// Reads the argument at argv[i], and the value of an option that takes
// one, into line; what is not an option goes to positional. Answers false,
// with a message printed, when the argument makes no sense.
bool parseArgument(int argc, char** argv, int& i, CommandLine& line, std::vector<std::string>& positional)
{
    std::string arg = argv[i];
    auto value = [&](std::string& into) {
        if (i + 1 >= argc) {
            std::fprintf(stderr, "tessary-host: %s needs a value\n", arg.c_str());
            return false;
        }
        into = argv[++i];
        return true;
    };
    if (arg == "-h" || arg == "--help") {
        std::fputs(usage, stdout);
        std::exit(0);
    } else if (arg == "-o" || arg == "--output") {
        return value(line.output);
    } else if (arg == "--module") {
        return value(line.modulePath);
    } else if (arg == "--host-version") {
        return value(line.hostVersion);
    } else if (arg == "--no-version-translation") {
        line.versionRecord.withTranslation = false;
    } else if (arg == "--no-internal-name") {
        line.versionRecord.withInternalName = false;
    } else if (arg == "--interactive") {
        line.interactive = true;
    } else if (arg == "--stretch" || arg == "--a" || arg == "--black" || arg == "--white" || arg == "--image" ||
               arg == "--plane" || arg == "--depth" || arg == "--nulls" || arg == "--histogram") {
        std::string choice, error;
        if (!value(choice))
            return false;
        if (!parseImportChoice(arg, choice, line.choices, error)) {
            std::fprintf(stderr, "tessary-host: %s\n", error.c_str());
            return false;
        }
        line.dialog = true;
    } else if (arg == "--fault") {
        std::string fault, error;
        if (!value(fault))
            return false;
        if (!parseHostFault(fault, line.faults, error)) {
            std::fprintf(stderr, "tessary-host: %s\n", error.c_str());
            return false;
        }
    } else if (arg == "--dialog") {
        line.dialog = true;
    } else if (arg == "--window") {
        line.window = true;
        line.dialog = true;
    } else if (arg == "--actions") {
        line.dialog = true;
        return value(line.actionsPath);
    } else if (arg == "--snapshot") {
        line.dialog = true;
        return value(line.snapshotPath);
    } else if (arg == "--no-transparency") {
        line.transparency = false;
    } else if (arg == "--threads") {
        std::string count;
        if (!value(count))
            return false;
        char* end = nullptr;
        const long threads = std::strtol(count.c_str(), &end, 10);
        if (end == count.c_str() || *end != '\0' || threads < 1 || threads > mostModuleThreads) {
            std::fprintf(stderr, "tessary-host: --threads takes a count from 1 to %d\n", mostModuleThreads);
            return false;
        }
        line.threads = static_cast<int>(threads);
    } else if (arg == "-v" || arg == "--verbose") {
        line.verbose = true;
    } else if (!arg.empty() && arg[0] == '-') {
        std::fprintf(stderr, "tessary-host: unknown option %s\n", arg.c_str());
        return false;
    } else {
        positional.push_back(arg);
    }
    return true;
}

// Answers false, with a message printed, when the arguments make no sense.
bool parse(int argc, char** argv, CommandLine& line)
{
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i)
        if (!parseArgument(argc, argv, i, line, positional))
            return false;
    if (positional.empty()) {
        std::fputs(usage, stderr);
        return false;
    }
    line.command = positional[0];
    if (!line.snapshotPath.empty() && !hasPngExtension(line.snapshotPath)) {
        std::fprintf(stderr, "tessary-host: %s: snapshots are .png files\n", line.snapshotPath.c_str());
        return false;
    }
    if (line.command == "about" && positional.size() == 1)
        return true;
    if (line.command == "plugins" && positional.size() <= 2) {
        line.directory = positional.size() == 2 ? positional[1] : programDirectory();
        return true;
    }
    if (line.command == "import" && positional.size() == 2) {
        line.file = positional[1];
        if (!line.output.empty() && !pictureFormatKnown(line.output)) {
            std::fprintf(stderr, "tessary-host: %s: use a .png or .pam output\n", line.output.c_str());
            return false;
        }
        return true;
    }
    std::fprintf(stderr, "tessary-host: bad command line; see --help\n");
    return false;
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
    if (!parse(argc, argv, line))
        return 2;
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
