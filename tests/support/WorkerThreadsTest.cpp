// What a pass relies on from the worker threads, on several thread counts
// and windows: each chunk computed once on a worker, finished once on the
// calling thread in chunk order, never more than the window computed ahead,
// a stop or an exception from finish ending the run with every worker done.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "ModuleEntry.h"
#include "WorkerThreads.h"

namespace {

constexpr int32_t never = -1;

struct RunCase {
    int32_t threads;
    int32_t chunks;
    int32_t ahead;
    int32_t stopAt;   // the chunk whose finish answers false
    int32_t throwAt;  // the chunk whose finish throws
};

struct Observed {
    std::vector<int32_t> finishedOrder;
    std::vector<int> computeCounts;
    int faults = 0;  // computes out of the window, on a wrong worker or after the run
};

Observed runCase(const RunCase& c)
{
    std::unique_ptr<std::atomic<int>[]> computeCounts(new std::atomic<int>[static_cast<size_t>(c.chunks)]());
    std::atomic<int32_t> finished{0};
    std::atomic<bool> returned{false};
    std::atomic<int> faults{0};
    const std::thread::id caller = std::this_thread::get_id();
    Observed observed;

    auto compute = [&](int32_t worker, int32_t chunk) {
        // Finished advances here before the run learns of it, so this
        // bound is never tighter than the run's own.
        if (chunk >= finished.load() + c.ahead || worker < 0 || worker >= c.threads || returned.load())
            ++faults;
        ++computeCounts[static_cast<size_t>(chunk)];
    };
    auto finish = [&](int32_t chunk) {
        observed.finishedOrder.push_back(chunk);
        if (std::this_thread::get_id() != caller || computeCounts[static_cast<size_t>(chunk)].load() != 1)
            ++faults;
        if (chunk == c.throwAt)
            throw std::runtime_error("finish failed");
        finished = chunk + 1;
        return chunk != c.stopAt;
    };
    try {
        WorkerThreads::run(c.threads, c.chunks, c.ahead, compute, finish);
    } catch (const std::runtime_error&) {
        observed.finishedOrder.push_back(never);
    }
    returned = true;
    for (int32_t chunk = 0; chunk < c.chunks; ++chunk)
        observed.computeCounts.push_back(computeCounts[static_cast<size_t>(chunk)].load());
    observed.faults = faults.load();
    return observed;
}

TEST(WorkerThreads, ChunksAreFinishedInOrderWithinTheWindowUntilTheRunEnds)
{
    const int32_t most = WorkerThreads::mostThreads;
    const int32_t widest = WorkerThreads::mostChunksAhead;
    const RunCase cases[] = {
        {1, 7, 1, never, never},
        {2, 50, 1, never, never},
        {4, 200, 3, never, never},
        {most, 500, widest, never, never},
        {most, 3, widest, never, never},  // fewer chunks than workers
        {4, 100, 8, 40, never},
        {most, 300, widest, 0, never},
        {3, 100, 5, never, 60},
        {most, 100, widest, never, 0},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads, " << c.chunks << " chunks, " << c.ahead
                                        << " ahead, stop at " << c.stopAt << ", throw at " << c.throwAt);
        const Observed observed = runCase(c);
        const int32_t last = c.stopAt != never ? c.stopAt : c.throwAt != never ? c.throwAt : c.chunks - 1;
        std::vector<int32_t> expectedOrder;
        for (int32_t chunk = 0; chunk <= last; ++chunk)
            expectedOrder.push_back(chunk);
        if (c.throwAt != never)
            expectedOrder.push_back(never);  // the exception passed on
        EXPECT_EQ(observed.finishedOrder, expectedOrder);
        EXPECT_EQ(observed.faults, 0);
        // Every chunk finished was computed; none twice.
        for (int32_t chunk = 0; chunk < c.chunks; ++chunk) {
            const int computed = observed.computeCounts[static_cast<size_t>(chunk)];
            EXPECT_TRUE(chunk <= last ? computed == 1 : computed <= 1) << "chunk " << chunk << ": " << computed;
        }
    }
}

#if defined(FITS_THREAD_CHECKS)
// The debug and sanitizer trees stop a worker that would take or give back
// a guarded block; the calling thread may.
TEST(WorkerThreadsDeathTest, OnlyTheCallingThreadMayTouchGuardedBlocks)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    auto compute = [](int32_t, int32_t) { WorkerThreads::checkHostThread(); };
    auto finish = [](int32_t) {
        WorkerThreads::checkHostThread();
        return true;
    };
    EXPECT_DEATH(WorkerThreads::run(2, 4, 4, compute, finish), "worker thread");
    auto none = [](int32_t, int32_t) {};
    WorkerThreads::run(2, 4, 4, none, finish);
}
#endif

// The threads of the process, as the system lists them.
long processThreads()
{
    return std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator());
}

TEST(WorkerThreads, TheWorkersOfACallFromTheHostServeItsEveryPassAndEndWithIt)
{
    auto compute = [](int32_t, int32_t) {};
    auto finish = [](int32_t) { return true; };
    const long before = processThreads();
    std::vector<long> duringCall;
    {
        const ModuleEntry entry;
        for (int pass = 0; pass < 3; ++pass) {
            WorkerThreads::run(4, 50, 8, compute, finish);
            duringCall.push_back(processThreads());
        }
    }
    EXPECT_EQ(duringCall, (std::vector<long>{before + 4, before + 4, before + 4}));
    EXPECT_EQ(processThreads(), before);

    // Outside a call each pass ends its own.
    WorkerThreads::run(4, 50, 8, compute, finish);
    EXPECT_EQ(processThreads(), before);
}

}  // namespace
