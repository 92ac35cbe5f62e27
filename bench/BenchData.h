// The large frames the benchmarks read, written once per build tree.
#pragma once

#include <string>
#include <vector>

// The path of the frame in the build tree's bench-data folder, written
// there with `write` when it is not there yet.
std::string benchFile(const std::string& name, void (*write)(const std::string& path));

// The thread-count axis: 1, 2, 4 and 8 of the module's worker threads, and
// one per processor (the default) when that is another count.
std::vector<int> benchThreadCounts();
