// How many worker threads the module runs its passes over a plane on: the
// environment variable below, when it holds a count, else one per
// processor up to a limit. Results do not depend on the count.
#pragma once

constexpr char moduleThreadsVariable[] = "FITS_VEYRANT_THREADS";
