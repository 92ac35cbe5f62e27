// The environment variable that tells the module how many worker threads to
// run its passes over a plane on (support/WorkerThreads.h). Results do not
// depend on the count.
#pragma once

#include <algorithm>

constexpr char moduleThreadsVariable[] = "FITS_VEYRANT_THREADS";

// The most worker threads the variable may ask for.
constexpr int mostModuleThreads = 64;

// The count without the variable, for the module's passes and the host's
// PNG encoder alike: one per processor, at most mostModuleThreads.
constexpr int defaultWorkerThreads(int processors)
{
    return std::clamp(processors, 1, mostModuleThreads);
}
