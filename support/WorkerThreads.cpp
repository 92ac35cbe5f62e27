#include "WorkerThreads.h"

#include <pthread.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "ModuleThreads.h"

namespace {

// Chunks per thread in a pass: a thread that is held up leaves little behind.
constexpr int32_t chunksPerThread = 8;
constexpr int32_t noChunk = -1;

// What the workers and the calling thread share during one run. Its locks
// and conditions allocate nothing. Each side waits on a condition of its
// own and is woken only when it can go on: the caller when the chunk it
// waits for is computed, one worker when the window of chunks ahead moves.
struct Run {
    void (*compute)(void* context, int32_t worker, int32_t chunk);
    void* context;
    int32_t chunks;
    int32_t ahead;
    std::mutex mutex;
    std::condition_variable computedChunk;  // the caller waits on it
    std::condition_variable windowMoved;    // the workers wait on it
    int32_t next = 0;      // the next chunk to compute
    int32_t finished = 0;  // chunks finished
    int32_t awaited = noChunk;  // the chunk the caller waits for
    bool stopped = false;
    // The chunk computed in each slot, chunk % ahead, until it is finished.
    std::array<int32_t, WorkerThreads::mostChunksAhead> computed;
};

struct Worker {
    Run* run;
    int32_t index;
    pthread_t thread;
};

void* work(void* argument)
{
    Worker& worker = *static_cast<Worker*>(argument);
    Run& run = *worker.run;
#if defined(FITS_THREAD_CHECKS)
    workerThreadCheck::onWorker = true;
#endif
    for (;;) {
        int32_t chunk = 0;
        {
            std::unique_lock<std::mutex> lock(run.mutex);
            run.windowMoved.wait(lock, [&] {
                return run.stopped || run.next >= run.chunks || run.next < run.finished + run.ahead;
            });
            if (run.stopped || run.next >= run.chunks)
                return nullptr;
            chunk = run.next++;
        }
        run.compute(run.context, worker.index, chunk);
        bool awaited = false;
        {
            std::lock_guard<std::mutex> lock(run.mutex);
            run.computed[static_cast<size_t>(chunk % run.ahead)] = chunk;
            awaited = chunk == run.awaited;
        }
        // Outside the lock, so that the caller does not wake to a held lock;
        // the run outlives every worker.
        if (awaited)
            run.computedChunk.notify_one();
    }
}

// Stops the workers of a run and joins them however the run ends.
class WorkerCrew {
public:
    explicit WorkerCrew(Run& run) : run_(run) {}
    ~WorkerCrew()
    {
        {
            std::lock_guard<std::mutex> lock(run_.mutex);
            run_.stopped = true;
        }
        run_.windowMoved.notify_all();
        for (int32_t i = 0; i < started_; ++i)
            pthread_join(workers_[static_cast<size_t>(i)].thread, nullptr);
    }
    WorkerCrew(const WorkerCrew&) = delete;
    WorkerCrew& operator=(const WorkerCrew&) = delete;

    // The workers that could be started, up to count.
    int32_t start(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i) {
            Worker& worker = workers_[static_cast<size_t>(i)];
            worker = {&run_, i, {}};
            if (pthread_create(&worker.thread, nullptr, &work, &worker) != 0)
                break;
            ++started_;
        }
        return started_;
    }

private:
    Run& run_;
    std::array<Worker, WorkerThreads::mostThreads> workers_{};
    int32_t started_ = 0;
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
    return defaultWorkerThreads();
}

int32_t WorkerThreads::chunkRows(int32_t rows, int32_t threads)
{
    const int32_t chunks = std::max(threads, 1) * chunksPerThread;
    return std::max(1, (rows + chunks - 1) / chunks);
}

void WorkerThreads::runJob(const Job& job, int32_t threads)
{
    threads = std::min({threads, mostThreads, job.chunks});
    if (threads > 1) {
        Run run;
        run.compute = job.compute;
        run.context = job.computeContext;
        run.chunks = job.chunks;
        run.ahead = std::clamp(job.ahead, 1, mostChunksAhead);
        run.computed.fill(noChunk);
        WorkerCrew crew(run);
        if (crew.start(threads) > 0) {
            for (int32_t chunk = 0; chunk < job.chunks; ++chunk) {
                const size_t slot = static_cast<size_t>(chunk % run.ahead);
                {
                    std::unique_lock<std::mutex> lock(run.mutex);
                    run.awaited = chunk;
                    run.computedChunk.wait(lock, [&] { return run.computed[slot] == chunk; });
                    run.awaited = noChunk;
                }
                const bool goOn = job.finish(job.finishContext, chunk);
                if (!goOn)
                    break;
                {
                    std::lock_guard<std::mutex> lock(run.mutex);
                    run.computed[slot] = noChunk;
                    run.finished = chunk + 1;
                }
                // The window moved by one chunk: one more for one worker.
                run.windowMoved.notify_one();
            }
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
