// The environment variable that tells the module how many worker threads to
// run its passes over a plane on (support/WorkerThreads.h). Results do not
// depend on the count.
#pragma once

constexpr char moduleThreadsVariable[] = "FITS_VEYRANT_THREADS";

// The most worker threads the variable may ask for; without it the module
// runs one per processor, at most this many.
constexpr int mostModuleThreads = 64;
