/*
 * Runs the jobs one after the other on the caller's thread, with DirectChannel passing each report
 * straight to the events under its job's number. The tick comes once after each job, not while one
 * runs.
 */
#include "ImportJobs.h"

namespace {

class DirectChannel : public JobChannel {
public:
    DirectChannel(size_t job, const JobEvents& events) : job_(job), events_(events) {}
    void stage(const std::string& text) override { events_.stage(job_, text); }
    void progress(int64_t done, int64_t total) override { events_.progress(job_, done, total); }
    void line(const std::string& text) override { events_.line(job_, text); }
    // The import removes its own temporary file, on every path that returns.
    void temporary(const std::string&) override {}

private:
    size_t job_;
    const JobEvents& events_;
};

}  // namespace

int jobsAtOnce(int)
{
    return 1;
}

void runJobs(const std::vector<size_t>& jobs, int, const std::function<int(size_t job, JobChannel& channel)>& import,
             const JobEvents& events)
{
    for (size_t job : jobs) {
        events.started(job);
        DirectChannel channel(job, events);
        // Only 0 counts as written; an import that returns anything else has reported its own
        // reason, so the failure text is empty.
        const bool written = import(job, channel) == 0;
        events.ended(job, written, std::string());
        events.tick();
    }
}
