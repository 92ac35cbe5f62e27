/*
 * Keeps the benchmarks' input files between runs by writing only the missing ones, and lists the
 * thread counts to measure.
 */
#include "BenchData.h"

#include <algorithm>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

std::string benchFile(const std::string& name, void (*write)(const std::string& path))
{
    fs::path dir = fs::path(BENCH_DATA_DIR);
    fs::create_directories(dir);
    fs::path path = dir / name;
    if (!fs::exists(path))
        write(path.string());
    return path.string();
}

std::vector<int> benchThreadCounts()
{
    std::vector<int> counts = {1, 2, 4, 8};
    const int processors = static_cast<int>(std::thread::hardware_concurrency());
    // Twelve processors give 1, 2, 4, 8, 12; eight add nothing; an unknown count is reported as 0
    // and left out.
    if (processors > 0 && std::find(counts.begin(), counts.end(), processors) == counts.end())
        counts.push_back(processors);
    return counts;
}
