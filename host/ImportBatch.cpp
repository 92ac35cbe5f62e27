#include "ImportBatch.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "AtomicFile.h"
#include "FileImport.h"
#include "ImportJobs.h"
#include "ModuleFileError.h"
#include "ModuleRegistry.h"
#include "ModuleResources.h"
#include "ModuleThreads.h"
#include "ProgramDirectory.h"
#include "ProgressLine.h"
#include "StandardStreams.h"

namespace fs = std::filesystem;

namespace {

struct BatchFile {
    std::string input;
    std::string modulePath;
    std::string output;
    std::string failure;  // why it cannot be imported at all
};

// The modules the files go to: the one --module names, or each file's by
// its extension, as a single import picks it.
class ModuleChoice {
public:
    explicit ModuleChoice(const std::string& modulePath)
    {
        if (!modulePath.empty()) {
            try {
                named_ = RegisteredModule{modulePath, pluginPropertiesOf(ModuleResources(modulePath))};
            } catch (const ModuleFileError& error) {
                throw std::runtime_error("cannot read the resources of " + modulePath + ": " + error.what());
            }
            return;
        }
        registry_.emplace(programDirectory());
        for (const SkippedModule& module : registry_->skipped())
            std::fprintf(stderr, "tessary-host: skipped %s: %s\n", module.path.c_str(), module.reason.c_str());
    }

    const RegisteredModule* moduleFor(const std::string& file) const
    {
        return named_ ? &*named_ : registry_->moduleForFile(file);
    }

private:
    std::optional<RegisteredModule> named_;
    std::optional<ModuleRegistry> registry_;
};

std::vector<BatchFile> planFiles(const CommandLine& line)
{
    const ModuleChoice modules(line.modulePath);
    const std::string extension = pictureFormatName(line.format.value_or(PictureFormat::png));
    std::vector<BatchFile> files;
    for (const std::string& input : line.files) {
        BatchFile file{input, std::string(), std::string(), std::string()};
        if (const RegisteredModule* module = modules.moduleFor(input)) {
            file.modulePath = module->path;
            file.output = (fs::path(line.outputDirectory) / (nameWithoutFormat(input, module->properties) + "." + extension)).string();
        } else {
            file.failure = noModuleReason(input);
        }
        files.push_back(file);
    }
    return files;
}

// Two files whose pictures would take the same name; empty when none.
std::string clash(const std::vector<BatchFile>& files)
{
    std::map<std::string, const BatchFile*> byOutput;
    for (const BatchFile& file : files) {
        if (file.output.empty())
            continue;
        const auto [at, added] = byOutput.emplace(file.output, &file);
        if (!added)
            return at->second->input + " and " + file.input + " would both be written to " + file.output;
    }
    return std::string();
}

class Batch {
public:
    Batch(const CommandLine& line, std::vector<BatchFile> files) : line_(line), files_(std::move(files))
    {
        if (!line.quiet && isTerminal(stderr))
            progress_.emplace(stderr);
    }

    int run()
    {
        std::vector<size_t> jobs;
        for (size_t i = 0; i < files_.size(); ++i) {
            std::error_code unknown;
            if (!files_[i].failure.empty()) {
                say("tessary-host: " + files_[i].input + ": " + files_[i].failure);
                ++failed_;
            } else if (line_.skipExisting && fs::exists(files_[i].output, unknown)) {
                ++skipped_;
            } else {
                jobs.push_back(i);
            }
        }
        if (!jobs.empty())
            importAll(jobs);
        progress_.reset();
        std::fprintf(stderr, "tessary-host: %zu written, %zu failed, %zu skipped\n", written_, failed_, skipped_);
        return failed_ == 0 ? 0 : 1;
    }

private:
    void importAll(const std::vector<size_t>& jobs)
    {
        // Every processor busy: the imports share them, each with its
        // module's threads and its PNG encoder's.
        const int processors = defaultPictureThreads();
        const int parallel =
            jobsAtOnce(line_.jobs > 0 ? line_.jobs : std::min(processors, static_cast<int>(jobs.size())));
        CommandLine each = line_;
        each.threads = line_.threads > 0 ? line_.threads : std::max(1, processors / parallel);
        setModuleThreads(each.threads);

        JobEvents events;
        events.started = [this](size_t job) { running_[job] = Shown(); };
        events.stage = [this](size_t job, const std::string& text) { running_[job] = Shown{text, 0, 0}; };
        events.progress = [this](size_t job, int64_t done, int64_t total) {
            running_[job].done = done;
            running_[job].total = total;
        };
        events.line = [this](size_t, const std::string& text) { say(text); };
        events.ended = [this](size_t job, bool written, const std::string& failure) {
            running_.erase(job);
            if (!failure.empty())
                say("tessary-host: " + files_[job].input + ": " + failure);
            ++(written ? written_ : failed_);
        };
        events.tick = [this] { showProgress(); };
        runJobs(jobs, parallel, [&](size_t job, JobChannel& channel) { return importOne(each, files_[job], channel); },
                events);
    }

    // In the import's own process.
    static int importOne(const CommandLine& line, const BatchFile& file, JobChannel& channel)
    {
        const std::string named = "tessary-host: " + file.input + ": ";
        ImportObserver observer;
        observer.note = [&](const std::string& note) { channel.line(named + note); };
        observer.protocolError = [&](const std::string& error) { channel.line("host: " + file.input + ": " + error); };
        observer.stage = [&](const std::string& stage) { channel.stage(stage); };
        observer.progress = [&](int64_t done, int64_t total) { channel.progress(done, total); };
        observer.temporary = [&](const std::string& path) { channel.temporary(path); };
        const ImportOutcome outcome = runImport(line, file.input, file.modulePath, file.output, observer);
        for (const std::string& reason : outcome.reasons)
            channel.line(named + reason);
        return outcome.exitCode;
    }

    // A line on standard error, below the progress line.
    void say(const std::string& text)
    {
        if (progress_)
            progress_->clear();
        std::fprintf(stderr, "%s\n", text.c_str());
    }

    // The files done so far, and the oldest import that runs, where it is.
    void showProgress()
    {
        if (!progress_)
            return;
        std::string text = "[" + std::to_string(written_ + failed_ + skipped_) + "/" + std::to_string(files_.size()) + "]";
        if (running_.empty()) {
            progress_->show(text);
        } else {
            const auto& [job, shown] = *running_.begin();
            text += " " + fs::path(files_[job].input).filename().string() + (shown.stage.empty() ? "" : ": " + shown.stage);
            progress_->show(text, shown.done, shown.total);
        }
        progress_->refresh();
    }

    struct Shown {
        std::string stage;
        int64_t done = 0;
        int64_t total = 0;
    };

    const CommandLine& line_;
    std::vector<BatchFile> files_;
    std::optional<ProgressLine> progress_;
    std::map<size_t, Shown> running_;
    size_t written_ = 0;
    size_t failed_ = 0;
    size_t skipped_ = 0;
};

}  // namespace

int runBatch(const CommandLine& line)
{
    std::vector<BatchFile> files = planFiles(line);
    const std::string clashing = clash(files);
    if (!clashing.empty()) {
        std::fprintf(stderr, "tessary-host: %s\n", clashing.c_str());
        return 2;
    }
    // The folder answers before any import: a file made there and removed.
    const auto first = std::find_if(files.begin(), files.end(), [](const BatchFile& file) { return !file.output.empty(); });
    if (first != files.end()) {
        try {
            AtomicFile probe(first->output);
        } catch (const std::runtime_error& error) {
            std::fprintf(stderr, "tessary-host: %s\n", error.what());
            return 2;
        }
    }
    return Batch(line, std::move(files)).run();
}
