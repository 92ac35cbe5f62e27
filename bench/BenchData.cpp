#include "BenchData.h"

#include <filesystem>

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
