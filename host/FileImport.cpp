/*
 * Carries one file from the module's load to a picture written or shown, and turns whatever stops
 * it into an ImportOutcome. runImport wraps a FileImportRun, whose run() checks the input and the
 * output, builds and sets up the PluginHost, imports, and only then writes. Failures are either
 * returned as outcomes or thrown and turned into outcomes by runImport. setUpHost ties the host's
 * callbacks to the script and the desktop by raw pointers, so the HostUser it returns has to be
 * kept while the host is at work.
 */
#include "FileImport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>

#include "ActionScript.h"
#include "AtomicFile.h"
#include "DesktopDialogs.h"
#include "HostProtocol.h"
#include "ModuleThreads.h"
#include "PictureWriter.h"
#include "PluginHost.h"
#include "ProcessSignals.h"
#include "StandardStreams.h"

namespace {

// Calling an empty std::function throws, so text for the observer goes through this test.
void tell(const std::function<void(const std::string&)>& listener, const std::string& text)
{
    if (listener)
        listener(text);
}

// Holds only references to runImport's arguments, so it must not outlive that call.
class FileImportRun {
public:
    FileImportRun(const CommandLine& line, const std::string& file, const std::string& modulePath,
                  const std::string& output, const ImportObserver& observer)
        : line_(line), file_(file), modulePath_(modulePath), output_(output), observer_(observer)
    {
    }

    // Whether what failed was the host's own setting up, before the file's import began.
    bool settingUp() const { return settingUp_; }

    ImportOutcome run()
    {
        if (std::optional<std::string> why = whyUnopenable(file_))
            return failed(2, *why);
        // The output's folder answers before the import, which may be long.
        std::unique_ptr<AtomicFile> target;
        if (!output_.empty() && output_ != standardOutputName) {
            try {
                // The failure is turned into an outcome on the spot, which marks it as the file's.
                // Left to runImport, it would count as the host's own, because settingUp_ is still
                // true.
                target = std::make_unique<AtomicFile>(output_);
            } catch (const std::runtime_error& error) {
                return failed(2, error.what());
            }
            if (target->replaces(file_))
                return failed(2, "cannot write " + output_ + ": it is the file imported");
            if (!target->temporaryPath().empty())
                tell(observer_.temporary, target->temporaryPath());
        }

        PluginHost host(modulePath_);
        // Stays in scope for the rest of the run, since the host's callbacks point into it.
        const HostUser user = setUpHost(host, line_);
        ActionScript* script = user.script.get();
        DesktopDialogs* desktop = user.desktop.get();
        host.services.onCaption = observer_.stage;
        if (observer_.progress)
            host.receiver.onProgress = [this](int32_t done, int32_t total) { observer_.progress(done, total); };

        // What is thrown before this line, by loading the module or by setUpHost, is reported as
        // the host's own trouble; what is thrown after it is reported as the file's.
        settingUp_ = false;
        const int16_t result = host.importFile(file_);
        if (observer_.selectorsRan)
            observer_.selectorsRan(host);
        const std::string reason = result != resultSuccess ? host.importFailureReason(file_, result) : std::string();
        for (const std::string& error : host.protocolErrors())
            tell(observer_.protocolError, error);
        if (script) {
            for (const std::string& note : script->notes())
                tell(observer_.note, note);
        }
        // A refusal in a dialog outranks the module's result: the outcome is 2 and not about the
        // file, even if the import itself succeeded. Nothing has been written to the target by
        // then.
        ImportOutcome refused{2, {}, false};
        for (const DialogRun& dialogRun : host.dialogs.runs)
            if (!dialogRun.failure.empty())
                refused.reasons.push_back(dialogRun.failure);
        if (!refused.reasons.empty())
            return refused;
        // Actions left over earn only a note and do not change the outcome.
        if (script && script->remaining() != 0)
            tell(observer_.note, std::to_string(script->remaining()) + " actions were left over");
        if (result != resultSuccess)
            return failed(1, reason + " (result " + std::to_string(result) + ")");

        const Picture& picture = host.receiver.picture;
        if (observer_.received)
            observer_.received(picture);
        if (target) {
            // Relies on the caller for an output whose extension is known, as pictureFormatOf's
            // answer is used untested. write() throws on failure, so commit() is reached only with
            // a whole picture.
            write(picture, *pictureFormatOf(output_), target->stream());
            target->commit();
        } else if (output_ == standardOutputName) {
            write(picture, line_.format.value_or(PictureFormat::png), binaryStandardOutput());
            // Bytes may still sit in the stream's buffer after the encoder has succeeded, and a
            // full disk or closed pipe shows only when they are flushed.
            if (std::fflush(stdout) != 0)
                throw std::runtime_error(std::string("cannot write the picture to standard output: ") + std::strerror(errno));
        } else if (desktop) {
            // Pushes out what was printed so far before the viewer opens.
            std::fflush(stdout);
            desktop->view(picture, file_);
        }
        // The picture is out; a reader of the trace that has gone changes nothing.
        ignoreBrokenPipes();
        if (!output_.empty())
            tell(observer_.written, output_);
        return {};
    }

private:
    static ImportOutcome failed(int exitCode, std::string reason) { return {exitCode, {std::move(reason)}, true}; }

    void write(const Picture& picture, PictureFormat format, std::FILE* stream)
    {
        tell(observer_.stage, "Writing " + (output_ == standardOutputName ? std::string("standard output") : output_));
        std::string reason;
        const int threads = line_.threads > 0 ? line_.threads : defaultPictureThreads();
        // Stays empty when nobody listens to the progress, so the encoder is handed an empty
        // function.
        EncodingProgress progress;
        if (observer_.progress)
            progress = [this](int rows, int total) { observer_.progress(rows, total); };
        if (!encodePicture(picture, format, stream, threads, progress, reason))
            throw std::runtime_error("cannot write " +
                                     (output_ == standardOutputName ? std::string("the picture to standard output") : output_) +
                                     ": " + reason);
    }

    const CommandLine& line_;
    const std::string& file_;
    const std::string& modulePath_;
    const std::string& output_;
    const ImportObserver& observer_;
    bool settingUp_ = true;
};

}  // namespace

ImportOutcome runImport(const CommandLine& line, const std::string& file, const std::string& modulePath,
                         const std::string& output, const ImportObserver& observer)
{
    FileImportRun run(line, file, modulePath, output, observer);
    try {
        return run.run();
    } catch (const std::bad_alloc&) {
        // bad_alloc is a std::exception too, so it has to be caught first to get this plain text.
        // It counts as the file's even during the setting up.
        return {2, {"not enough memory"}, true};
    } catch (const std::exception& error) {
        return {2, {error.what()}, !run.settingUp()};
    }
}

// access() also grants reading on a directory, so stat() has to rule that out. No call has failed
// in that case, and the words are taken from EISDIR.
std::optional<std::string> whyUnopenable(const std::string& file)
{
    if (access(file.c_str(), R_OK) != 0)
        return std::string(std::strerror(errno));
    struct stat status;
    if (stat(file.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
        return std::string(std::strerror(EISDIR));
    return std::nullopt;
}

// Defaulted here and not in the header, where ActionScript and DesktopDialogs are only declared:
// unique_ptr needs the whole type to delete them.
HostUser::HostUser() = default;
HostUser::~HostUser() = default;
HostUser::HostUser(HostUser&&) noexcept = default;

HostUser setUpHost(PluginHost& host, const CommandLine& line)
{
    // --interactive alone lets alerts through but no dialogs; --dialog allows both. --window and
    // --actions need no test here, since the parser sets dialog for them.
    host.noInteraction = !line.interactive && !line.dialog;
    host.withDialogs = line.dialog;
    host.presetTransparency = line.transparency;
    host.dialogs.finalSnapshotPath = line.snapshotPath;
    line.faults.applyTo(host);
    HostUser user;
    user.script = userScript(line);
    // Captures the object's address and not the HostUser, so the callback stays good when user is
    // moved out to the caller.
    if (ActionScript* script = user.script.get())
        host.dialogs.user = [script](ModalDialog& dialog) { script->play(dialog); };
    if (line.window) {
        // The desktop takes over the dialogs from the handler set above. It is given the script,
        // possibly null, to play itself.
        user.desktop = std::make_unique<DesktopDialogs>(user.script.get());
        DesktopDialogs* desktop = user.desktop.get();
        host.dialogs.user = [desktop](ModalDialog& dialog) { desktop->run(dialog); };
        host.services.onAlert = [desktop](const std::string& message) { desktop->alert(message); };
    }
    return user;
}

std::unique_ptr<ActionScript> userScript(const CommandLine& line)
{
    if (line.actionsPath.empty() && !line.choices.any())
        return nullptr;
    auto script = std::make_unique<ActionScript>();
    line.choices.addTo(*script, line.transparency);
    if (!line.actionsPath.empty())
        for (const UserAction& action : readUserActions(line.actionsPath))
            script->add(action);
    // Choices alone would leave the dialog open, so an OK is added. It is not when the actions
    // already end the dialog, when a person at the window does, or when there are only actions and
    // no choices.
    if (line.choices.any() && !script->endsDialog() && !line.window)
        script->add(UserAction(UserAction::Kind::ok));
    return script;
}

// Sets the variable for the whole process, so it holds for any import run in it and passes to
// processes started from it with its environment.
void setModuleThreads(int threads)
{
    // putenv keeps the text itself, which lives as long as the program.
    static std::string setting;
    setting = std::string(moduleThreadsVariable) + "=" + std::to_string(threads);
    putenv(setting.data());
}
