// The imports of a batch, each kept apart from the others, since the
// module is written for one calling thread. On POSIX systems each runs in
// a process of its own, forked from the host while it has loaded no module
// and runs no thread, at most `parallel` at once; a process that crashes
// or is killed fails its own file and no other. On Windows they run one
// after the other in the host's process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// How many imports run at once when `asked` would: on Windows one.
int jobsAtOnce(int asked);

// What an import tells the batch as it goes, from wherever it runs.
class JobChannel {
public:
    virtual ~JobChannel() = default;
    virtual void stage(const std::string& text) = 0;
    virtual void progress(int64_t done, int64_t total) = 0;
    // A whole line for standard error.
    virtual void line(const std::string& text) = 0;
    // The temporary file the import writes, for its removal should the
    // import end without removing it.
    virtual void temporary(const std::string& path) = 0;
};

// What the batch hears of its imports, each by the number it was given.
struct JobEvents {
    std::function<void(size_t job)> started;
    std::function<void(size_t job, const std::string& text)> stage;
    std::function<void(size_t job, int64_t done, int64_t total)> progress;
    std::function<void(size_t job, const std::string& text)> line;
    // How the import ended; failure says why when the import could not
    // (it ended by a signal), and is empty when it said so itself.
    std::function<void(size_t job, bool written, const std::string& failure)> ended;
    // About ten times a second while imports run.
    std::function<void()> tick;
};

// Runs import(job, channel) for every job, which answers 0 when the
// picture was written. An ending signal (ProcessSignals) ends the imports
// that run, then the host, as the signal asks.
void runJobs(const std::vector<size_t>& jobs, int parallel,
             const std::function<int(size_t job, JobChannel& channel)>& import, const JobEvents& events);
