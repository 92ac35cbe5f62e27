/*
 * Forks a process for each job and turns what it writes to its pipe into calls of the batch's
 * events. The loop in JobRunner starts jobs while there is room, waits on the pipes of those that
 * run, and takes end of file on a pipe as the end of its import. In the child, PipeChannel writes
 * records of one line; in the parent, read gathers them and take passes them on. Both sides rely
 * on the pipe's ends being closed right after the fork.
 */
#include "ImportJobs.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ProcessSignals.h"

namespace {

// Each import's process tells the batch through a pipe, a line a record:
// a letter for its kind, then its text.
enum Record : char { stageRecord = 's', progressRecord = 'p', lineRecord = 'l', temporaryRecord = 't' };

// Progress comes from the transfer row by row; the batch draws no more
// often than this anyway.
constexpr std::chrono::milliseconds progressInterval(50);
// The longest that poll waits, so silent imports delay neither the tick nor the look for a caught
// signal by more than about this.
constexpr int tickMilliseconds = 100;

class PipeChannel : public JobChannel {
public:
    explicit PipeChannel(int fd) : fd_(fd) {}

    void stage(const std::string& text) override { send(stageRecord, text); }
    void progress(int64_t done, int64_t total) override
    {
        // A report that comes less than 50 ms after the last one sent is dropped, unless done has
        // reached total: the final one must arrive, or the display could stop short at 990 of
        // 1000.
        const auto now = std::chrono::steady_clock::now();
        if (done < total && now - lastProgress_ < progressInterval)
            return;
        lastProgress_ = now;
        send(progressRecord, std::to_string(done) + " " + std::to_string(total));
    }
    void line(const std::string& text) override { send(lineRecord, text); }
    void temporary(const std::string& path) override { send(temporaryRecord, path); }

private:
    void send(Record kind, std::string text)
    {
        // A record is one line.
        for (char& c : text)
            if (c == '\n' || c == '\r')
                c = ' ';
        // For example, progress(3, 10) is written as "p3 10" and a line end.
        std::string record = static_cast<char>(kind) + text + "\n";
        // write may take only part of the record, so the rest is offered again. An interrupted
        // call is repeated; any other failure gives up the record, and the import goes on without
        // it.
        for (size_t sent = 0; sent < record.size();) {
            const ssize_t written = write(fd_, record.data() + sent, record.size() - sent);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return;
            sent += static_cast<size_t>(written);
        }
    }

    int fd_;
    std::chrono::steady_clock::time_point lastProgress_;
};

// An import between its fork and its reaping, as the parent sees it; fd is the read end of its
// pipe.
struct Running {
    pid_t pid;
    int fd;
    size_t job;
    std::string unread;     // of a record not yet whole
    std::string temporary;  // the import's, once it said which
};

int waitFor(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

class JobRunner {
public:
    // Holds import and events by reference, so both must outlive the runner. parallel must be at
    // least 1, since a job starts only while fewer than that run.
    JobRunner(int parallel, const std::function<int(size_t, JobChannel&)>& import, const JobEvents& events)
        : parallel_(static_cast<size_t>(parallel)), import_(import), events_(events)
    {
    }

    void run(const std::vector<size_t>& jobs)
    {
        // The first job not yet started. It stays put when a start is put off, so the same job is
        // tried again in the next round.
        size_t next = 0;
        while (next < jobs.size() || !running_.empty()) {
            if (const int signal = signals_.caught())
                endBy(signal);
            while (running_.size() < parallel_ && next < jobs.size()) {
                const std::string failure = start(jobs[next]);
                // A system short of processes or files may have them again once an import ends.
                if (!failure.empty() && !running_.empty())
                    break;
                // With nothing running, no end will free anything to wait for, so the job fails
                // now. It is announced as started first, so that its end has a beginning.
                if (!failure.empty()) {
                    events_.started(jobs[next]);
                    events_.ended(jobs[next], false, failure);
                }
                ++next;
            }
            // Built anew each round in the order of running_, so that one index serves both.
            std::vector<pollfd> waiting;
            for (const Running& job : running_)
                waiting.push_back({job.fd, POLLIN, 0});
            if (poll(waiting.data(), waiting.size(), tickMilliseconds) > 0) {
                // Backwards, so that an ended job's removal leaves the others' places.
                for (size_t i = waiting.size(); i-- > 0;)
                    if (waiting[i].revents != 0)
                        read(i);
            }
            events_.tick();
        }
    }

private:
    // Answers why the import cannot be started, or nothing.
    std::string start(size_t job)
    {
        int ends[2];
        if (pipe(ends) != 0)
            return std::string("cannot start its import: ") + std::strerror(errno);
        // Text still in the buffers would be copied by the fork and printed by both processes.
        std::fflush(stdout);
        std::fflush(stderr);
        pid_t pid = 0;
        int error = 0;
        {
            // Until the import's process takes the signals its own way.
            EndingSignalsBlocked blocked;
            pid = fork();
            // Saved at once, since leaving the block may change errno before the failure is
            // worded.
            error = errno;
            if (pid == 0) {
                // The child inherits the parent's read ends, its own pipe's and those of the
                // imports already running. It reads none of them, and closing them leaves the
                // parent as the only reader.
                close(ends[0]);
                for (const Running& other : running_)
                    close(other.fd);
                removeTemporariesOnEndingSignals();
            }
        }
        // Outside the block, because std::exit does not destroy local objects and the import would
        // run with blocked still in force. The child never returns to the parent's loop.
        if (pid == 0)
            std::exit(runHere(job, ends[1]));
        // End of file comes only once no process holds a write end. Kept open here, this one would
        // hide the import's end, and later children would inherit it too.
        close(ends[1]);
        if (pid < 0) {
            close(ends[0]);
            return std::string("cannot start its import: ") + std::strerror(error);
        }
        running_.push_back({pid, ends[0], job, std::string(), std::string()});
        events_.started(job);
        return std::string();
    }

    // In the import's own process.
    int runHere(size_t job, int fd)
    {
        PipeChannel channel(fd);
        // Stands when the import throws, and like any code but 0 tells the parent that no picture
        // was written.
        int exitCode = 2;
        try {
            exitCode = import_(job, channel);
        } catch (const std::exception& error) {
            channel.line(std::string("tessary-host: ") + error.what());
        }
        std::fflush(stdout);
        std::fflush(stderr);
        return exitCode;
    }

    // Reads once for each time poll reports the pipe, so it does not block; what is left over
    // makes the next poll report it again.
    void read(size_t index)
    {
        Running& job = running_[index];
        char bytes[4096];
        const ssize_t count = ::read(job.fd, bytes, sizeof bytes);
        if (count < 0 && errno == EINTR)
            return;
        if (count > 0) {
            job.unread.append(bytes, static_cast<size_t>(count));
            // Reads need not match records: after "p3 1", the bytes "0", a line end and "l"
            // complete "p3 10", and "l" waits for the rest of its record.
            for (size_t end; (end = job.unread.find('\n')) != std::string::npos;) {
                take(job, job.unread.substr(0, end));
                job.unread.erase(0, end + 1);
            }
            return;
        }
        // End of file or a failed read: nothing more will come, so the process is reaped. The
        // entry is erased last, because job refers into running_.
        close(job.fd);
        end(job, waitFor(job.pid));
        running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(index));
    }

    void take(Running& job, const std::string& record)
    {
        if (record.empty())
            return;
        const std::string text = record.substr(1);
        switch (record[0]) {
        case stageRecord: events_.stage(job.job, text); break;
        case progressRecord: {
            long long done = 0;
            long long total = 0;
            if (std::sscanf(text.c_str(), "%lld %lld", &done, &total) == 2)
                events_.progress(job.job, done, total);
            break;
        }
        case lineRecord: events_.line(job.job, text); break;
        // Kept instead of passed on, as only end and endBy need it.
        case temporaryRecord: job.temporary = text; break;
        default: break;
        }
    }

    // An import that exits, with whatever code, has given its own reason through its channel, so
    // failure is left empty.
    void end(const Running& job, int status)
    {
        if (WIFEXITED(status)) {
            events_.ended(job.job, WEXITSTATUS(status) == 0, std::string());
            return;
        }
        // A process that ended without a word leaves its temporary file to the batch.
        if (!job.temporary.empty())
            unlink(job.temporary.c_str());
        const int signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
        events_.ended(job.job, false,
                      "the import ended by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")");
    }

    // Ends the imports that run, each by the same signal, which removes
    // its temporary file, then the host.
    [[noreturn]] void endBy(int signal)
    {
        // All are signalled before any is waited for, so that they wind down together and not one
        // after the other.
        for (const Running& job : running_)
            kill(job.pid, signal);
        for (const Running& job : running_) {
            // Only once the process is gone can it no longer create the file again. If it has
            // removed the file itself, unlink fails and that is ignored.
            waitFor(job.pid);
            if (!job.temporary.empty())
                unlink(job.temporary.c_str());
        }
        signals_.endAsAsked(signal);
    }

    size_t parallel_;
    const std::function<int(size_t, JobChannel&)>& import_;
    const JobEvents& events_;
    EndingSignalCatch signals_;
    std::vector<Running> running_;
};

}  // namespace

int jobsAtOnce(int asked)
{
    return asked;
}

void runJobs(const std::vector<size_t>& jobs, int parallel,
             const std::function<int(size_t job, JobChannel& channel)>& import, const JobEvents& events)
{
    JobRunner(parallel, import, events).run(jobs);
}
