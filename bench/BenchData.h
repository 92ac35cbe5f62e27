// The large frames the benchmarks read, written once per build tree.
#pragma once

#include <string>

// The path of the frame in the build tree's bench-data folder, written
// there with `write` when it is not there yet.
std::string benchFile(const std::string& name, void (*write)(const std::string& path));
