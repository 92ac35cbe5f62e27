// Passes over a plane split into chunks that worker threads compute while
// the calling (the host's) thread finishes them one by one in chunk order.
// Whatever each chunk computes depends only on the chunk, and the caller
// merges in chunk order, so results do not depend on the number of threads;
// the workers compute in the caller's floating-point state. Workers must not
// allocate: the module's memory comes from the host, on the host's thread.
// The workers are started by the first pass of a call from the host that
// runs on more than one thread, serve every later pass of that call, and are
// joined when the call returns (ModuleEntry.h); outside a call, when each
// pass returns.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "ModuleThreads.h"

#if defined(FITS_THREAD_CHECKS)
namespace workerThreadCheck {
// Set on each worker of a run for its life. Inline, so that it is defined
// wherever it is read: a module without the worker pool checks as well.
inline thread_local bool onWorker = false;
}  // namespace workerThreadCheck
#endif

class WorkerThreads {
public:
    // The most workers a run starts, and the most chunks computed ahead of
    // the one being finished.
    static constexpr int32_t mostThreads = mostModuleThreads;
    static constexpr int32_t mostChunksAhead = 2 * mostThreads;

    // The configured count: the environment's FITS_VEYRANT_THREADS when it
    // holds a count from 1 to mostThreads (ModuleThreads.h), else one per
    // processor, at most mostThreads. 1 runs every pass inline on the
    // calling thread. An import reads it once, when its file opens.
    static int32_t count();

    // Aborts when called on a worker. The guarded allocation operators call
    // it, so that the debug and sanitizer trees catch a block allocated or
    // released anywhere but on the host's calling thread; elsewhere it
    // costs nothing.
    static void checkHostThread()
    {
#if defined(FITS_THREAD_CHECKS)
        if (workerThreadCheck::onWorker) {
            std::fputs("FitsFormat: a guarded block allocated or released on a worker thread\n", stderr);
            std::abort();
        }
#endif
    }

    // Rows per chunk for a pass over `rows` rows on `threads` threads:
    // enough chunks to share out evenly, few enough to cost nothing.
    static int32_t chunkRows(int32_t rows, int32_t threads);

    // Runs compute(worker, chunk) for chunks 0 to chunks - 1, each once, on
    // up to `threads` workers (worker from 0 to threads - 1; one chunk at a
    // time per worker), and finish(chunk) on the calling thread in chunk
    // order, each once its chunk is computed. A finish that answers false
    // ends the run: no later chunk is finished. At most `ahead` chunks
    // (up to mostChunksAhead) are computed and not yet finished, so a caller
    // can stage a chunk's output in slot chunk % ahead. compute must not
    // throw; an exception from finish ends the run and passes on. A run
    // that starts inside another (from the host's code that the other's
    // finish calls) runs inline on the calling thread.
    template <typename Compute, typename Finish>
    static void run(int32_t threads, int32_t chunks, int32_t ahead, Compute& compute, Finish& finish)
    {
        Job job{&callCompute<Compute>, &callFinish<Finish>, &compute, &finish, chunks, ahead};
        runJob(job, threads);
    }

    // Ends the workers of the call that returns; its outermost ModuleEntry
    // calls it.
    static void endCall();

private:
    struct Job {
        void (*compute)(void* context, int32_t worker, int32_t chunk);
        bool (*finish)(void* context, int32_t chunk);
        void* computeContext;
        void* finishContext;
        int32_t chunks;
        int32_t ahead;
    };

    template <typename Compute>
    static void callCompute(void* context, int32_t worker, int32_t chunk)
    {
        (*static_cast<Compute*>(context))(worker, chunk);
    }
    template <typename Finish>
    static bool callFinish(void* context, int32_t chunk)
    {
        return (*static_cast<Finish*>(context))(chunk);
    }

    static void runJob(const Job& job, int32_t threads);
};
