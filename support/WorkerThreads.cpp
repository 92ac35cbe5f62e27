#include "WorkerThreads.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "FloatingPointState.h"
#include "ModuleEntry.h"
#include "ModuleThreads.h"
#include "PlatformThreads.h"

namespace {

// Chunks per thread in a pass: a thread that is held up leaves little behind.
constexpr int32_t chunksPerThread = 8;
constexpr int32_t noChunk = -1;

class Locked {
public:
    explicit Locked(PlatformMutex& mutex) : mutex_(mutex) { mutex_.lock(); }
    ~Locked() { mutex_.unlock(); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

private:
    PlatformMutex& mutex_;
};

using ComputeChunk = void (*)(void* context, int32_t worker, int32_t chunk);
using FinishChunk = bool (*)(void* context, int32_t chunk);

// The module's workers and the pass they compute. Its locks and conditions
// allocate nothing. Each side waits on a condition of its own and is woken
// only when it can go on: the caller when the chunk it waits for is
// computed, a worker when the window of chunks ahead moves.
class Crew {
public:
    Crew() = default;
    // Nothing is left running when the module is unloaded; stop is for show.
    ~Crew() { stop(); }
    Crew(const Crew&) = delete;
    Crew& operator=(const Crew&) = delete;

    // Starts workers until `wanted` run, as far as they can be started;
    // answers how many run.
    int32_t ensure(int32_t wanted);
    // Computes chunks 0 to chunks - 1 on the first `threads` workers and
    // finishes each on the calling thread in order, as WorkerThreads::run.
    void run(ComputeChunk compute, void* computeContext, FinishChunk finish, void* finishContext, int32_t chunks,
             int32_t ahead, int32_t threads);
    // Ends and joins every worker.
    void stop();
    // Whether a pass is under way; the host's thread asks.
    bool busy() const { return passing_; }

private:
    struct Worker {
        Crew* crew;
        int32_t index;
        PlatformThread thread;
    };
    // Ends the pass however it ends: no chunk is taken any more, and the
    // pass returns only once no worker computes one of its chunks.
    class PassEnd {
    public:
        explicit PassEnd(Crew& crew) : crew_(crew) {}
        ~PassEnd();
        PassEnd(const PassEnd&) = delete;
        PassEnd& operator=(const PassEnd&) = delete;

    private:
        Crew& crew_;
    };

    static void work(void* worker);
    void workOn(int32_t index);
    // Whether worker index may take the next chunk; under the lock.
    bool chunkFor(int32_t index) const
    {
        return passing_ && index < threads_ && next_ < chunks_ && next_ < finished_ + ahead_;
    }

    PlatformMutex mutex_;
    PlatformCondition computedChunk_;  // the caller waits on it
    PlatformCondition windowMoved_;    // the workers wait on it
    std::array<Worker, WorkerThreads::mostThreads> workers_{};
    int32_t started_ = 0;
    bool stopping_ = false;

    // The pass under way.
    bool passing_ = false;
    ComputeChunk compute_ = nullptr;
    void* context_ = nullptr;
    FloatingPointControls controls_{};
    int32_t chunks_ = 0;
    int32_t ahead_ = 1;
    int32_t threads_ = 0;
    int32_t next_ = 0;           // the next chunk to compute
    int32_t finished_ = 0;       // chunks finished
    int32_t awaited_ = noChunk;  // the chunk the caller waits for
    int32_t computing_ = 0;      // chunks being computed
    // The chunk computed in each slot, chunk % ahead, until it is finished.
    std::array<int32_t, WorkerThreads::mostChunksAhead> computed_{};
};

Crew crew;

int32_t Crew::ensure(int32_t wanted)
{
    while (started_ < wanted) {
        Worker& worker = workers_[static_cast<size_t>(started_)];
        worker.crew = this;
        worker.index = started_;
        if (!worker.thread.start(&Crew::work, &worker))
            break;
        ++started_;
    }
    return started_;
}

void Crew::stop()
{
    if (started_ == 0)
        return;
    {
        Locked lock(mutex_);
        stopping_ = true;
    }
    windowMoved_.notifyAll();
    for (int32_t i = 0; i < started_; ++i)
        workers_[static_cast<size_t>(i)].thread.join();
    started_ = 0;
    stopping_ = false;
}

void Crew::work(void* worker)
{
    const Worker& self = *static_cast<const Worker*>(worker);
    self.crew->workOn(self.index);
}

void Crew::workOn(int32_t index)
{
#if defined(FITS_THREAD_CHECKS)
    workerThreadCheck::onWorker = true;
#endif
    for (;;) {
        int32_t chunk = 0;
        ComputeChunk compute = nullptr;
        void* context = nullptr;
        FloatingPointControls controls{};
        {
            Locked lock(mutex_);
            while (!stopping_ && !chunkFor(index))
                windowMoved_.wait(mutex_);
            if (stopping_)
                return;
            chunk = next_++;
            ++computing_;
            compute = compute_;
            context = context_;
            controls = controls_;
        }
        controls.install();
        compute(context, index, chunk);
        bool wake = false;
        {
            Locked lock(mutex_);
            computed_[static_cast<size_t>(chunk % ahead_)] = chunk;
            --computing_;
            wake = chunk == awaited_ || (!passing_ && computing_ == 0);
        }
        // Outside the lock, so that the caller does not wake to a held lock;
        // the crew outlives every worker.
        if (wake)
            computedChunk_.notifyOne();
    }
}

Crew::PassEnd::~PassEnd()
{
    Locked lock(crew_.mutex_);
    crew_.passing_ = false;
    while (crew_.computing_ > 0)
        crew_.computedChunk_.wait(crew_.mutex_);
}

void Crew::run(ComputeChunk compute, void* computeContext, FinishChunk finish, void* finishContext, int32_t chunks,
               int32_t ahead, int32_t threads)
{
    {
        Locked lock(mutex_);
        compute_ = compute;
        context_ = computeContext;
        controls_ = FloatingPointControls::current();
        chunks_ = chunks;
        ahead_ = std::clamp(ahead, 1, WorkerThreads::mostChunksAhead);
        threads_ = threads;
        next_ = 0;
        finished_ = 0;
        computed_.fill(noChunk);
        passing_ = true;
    }
    windowMoved_.notifyAll();
    const PassEnd end(*this);
    // When workers idle that this pass does not use, one woken by a moved
    // window might be one of them, so all are.
    const bool wakeOne = threads == started_;
    for (int32_t chunk = 0; chunk < chunks; ++chunk) {
        const size_t slot = static_cast<size_t>(chunk % ahead_);
        {
            Locked lock(mutex_);
            awaited_ = chunk;
            while (computed_[slot] != chunk)
                computedChunk_.wait(mutex_);
            awaited_ = noChunk;
        }
        if (!finish(finishContext, chunk))
            return;
        {
            Locked lock(mutex_);
            computed_[slot] = noChunk;
            finished_ = chunk + 1;
        }
        // The window moved by one chunk: one more for one worker.
        if (wakeOne)
            windowMoved_.notifyOne();
        else
            windowMoved_.notifyAll();
    }
}

// Outside a call from the host, the workers of a pass end with it.
class CallOrPass {
public:
    CallOrPass() = default;
    ~CallOrPass()
    {
        if (!ModuleEntry::underWay() && !crew.busy())
            crew.stop();
    }
    CallOrPass(const CallOrPass&) = delete;
    CallOrPass& operator=(const CallOrPass&) = delete;
};

}  // namespace

int32_t WorkerThreads::count()
{
    if (const char* text = std::getenv(moduleThreadsVariable)) {
        char* end = nullptr;
        const long value = std::strtol(text, &end, 10);
        if (end != text && *end == '\0' && value >= 1 && value <= mostThreads)
            return static_cast<int32_t>(value);
    }
    return defaultWorkerThreads(processorCount());
}

int32_t WorkerThreads::chunkRows(int32_t rows, int32_t threads)
{
    const int32_t chunks = std::max(threads, 1) * chunksPerThread;
    return std::max(1, (rows + chunks - 1) / chunks);
}

void WorkerThreads::runJob(const Job& job, int32_t threads)
{
    threads = std::min({threads, mostThreads, job.chunks});
    // A pass that the host's code starts inside another, from a procedure it
    // calls while the other finishes a chunk, runs inline: the workers are
    // the other's.
    if (threads > 1 && !crew.busy()) {
        const CallOrPass scope;
        const int32_t running = crew.ensure(threads);
        if (running > 0) {
            crew.run(job.compute, job.computeContext, job.finish, job.finishContext, job.chunks, job.ahead,
                     std::min(threads, running));
            return;
        }
    }
    // One thread, or none could be started: the same chunks, inline.
    for (int32_t chunk = 0; chunk < job.chunks; ++chunk) {
        job.compute(job.computeContext, 0, chunk);
        if (!job.finish(job.finishContext, chunk))
            return;
    }
}

void WorkerThreads::endCall()
{
    // A call from the host that a pass's own call into the host made ends
    // inside that pass.
    if (!crew.busy())
        crew.stop();
}
