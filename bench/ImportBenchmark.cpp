// The import without the dialog on 4096 x 4096 planes, stage by stage,
// against a floor: reading the file's bytes and one byte-swapping pass.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchData.h"
#include "HostProtocol.h"
#include "PluginHost.h"
#include "SampleFiles.h"

namespace fs = std::filesystem;

namespace {

struct LargeFile {
    const char* name;
    void (*write)(const std::string& path);
    int bytesPerSample;
};

const LargeFile largeFiles[] = {
    {"starfield-large-float.fits", samples::writeLargeFloatStarField, 4},
    {"starfield-large-int16.fits", samples::writeLargeInt16StarField, 2},
};

constexpr int64_t side = 4096;
constexpr double mebibyte = 1024.0 * 1024.0;

std::string largeFilePath(const LargeFile& file)
{
    return benchFile(file.name, file.write);
}

// A memory figure of this process in bytes, from /proc/self/status: VmRSS
// is resident memory now, VmHWM its peak since the last reset.
int64_t memoryStatus(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stoll(line.substr(field.size())) * 1024;
    return 0;
}

void resetResidentPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void checked(int16_t result, const char* stage)
{
    if (result != resultSuccess)
        throw std::runtime_error(std::string(stage) + " failed: " + describeResult(result));
}

void BM_Floor(benchmark::State& state)
{
    const LargeFile& file = largeFiles[state.range(0)];
    std::string path = largeFilePath(file);
    std::vector<uint8_t> bytes(fs::file_size(path));
    for (auto _ : state) {
        std::FILE* in = std::fopen(path.c_str(), "rb");
        size_t got = std::fread(bytes.data(), 1, bytes.size(), in);
        std::fclose(in);
        // FITS stores big-endian samples; one pass turns them around.
        uint8_t* data = bytes.data() + 2880;
        size_t count = (got - 2880) / file.bytesPerSample;
        if (file.bytesPerSample == 4) {
            auto* words = reinterpret_cast<uint32_t*>(data);
            for (size_t i = 0; i < count; ++i)
                words[i] = __builtin_bswap32(words[i]);
        } else {
            auto* words = reinterpret_cast<uint16_t*>(data);
            for (size_t i = 0; i < count; ++i)
                words[i] = __builtin_bswap16(words[i]);
        }
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetLabel(file.name);
}

// One import, timing the selectors from `first` to `last`. The selectors
// before them run untimed, and the import is then finished at once.
void runStages(benchmark::State& state, int16_t first, int16_t last)
{
    const LargeFile& file = largeFiles[state.range(0)];
    std::string path = largeFilePath(file);
    for (auto _ : state) {
        state.PauseTiming();
        {
            PluginHost host(FITS_MODULE_PATH);
            host.prepareImport(path);
            for (int16_t selector = selectorReadPrepare; selector <= last; ++selector) {
                if (selector == selectorReadContinue)
                    host.receiver.begin(host.formatParams);
                if (selector == first)
                    state.ResumeTiming();
                checked(host.call(selector), "import");
            }
            state.PauseTiming();
            if (last < selectorReadFinish)
                checked(host.call(selectorReadFinish), "finish");
        }
        state.ResumeTiming();
    }
    state.SetLabel(file.name);
}

void BM_Open(benchmark::State& state)
{
    runStages(state, selectorReadPrepare, selectorReadPrepare);
}

// Loading the plane includes the pass over it that finds its range.
void BM_LoadAndRange(benchmark::State& state)
{
    runStages(state, selectorReadStart, selectorReadStart);
}

void BM_Transfer(benchmark::State& state)
{
    runStages(state, selectorReadContinue, selectorReadContinue);
}

void BM_WholeImport(benchmark::State& state)
{
    const LargeFile& file = largeFiles[state.range(0)];
    std::string path = largeFilePath(file);
    int64_t peakGrowth = 0;
    uint64_t hostBuffers = 0, moduleBlocks = 0;
    for (auto _ : state) {
        state.PauseTiming();
        int64_t before = memoryStatus("VmRSS:");
        resetResidentPeak();
        state.ResumeTiming();
        PluginHost host(FITS_MODULE_PATH);
        checked(host.importFile(path), "import");
        state.PauseTiming();
        peakGrowth = std::max(peakGrowth, memoryStatus("VmHWM:") - before);
        hostBuffers = static_cast<uint64_t>(host.buffers.peakBytes());
        moduleBlocks = host.services.peakBlockBytes();
        state.ResumeTiming();
    }
    const double pixels = static_cast<double>(side * side);
    const double plane = pixels * file.bytesPerSample;
    // The host keeps its picture as 16-bit samples, two planes when the
    // plane has undefined pixels.
    const double picture = pixels * 2 * 2;
    state.counters["plane_MiB"] = plane / mebibyte;
    state.counters["host_buffers_MiB"] = static_cast<double>(hostBuffers) / mebibyte;
    state.counters["module_blocks_MiB"] = static_cast<double>(moduleBlocks) / mebibyte;
    state.counters["rss_growth_MiB"] = static_cast<double>(peakGrowth) / mebibyte;
    state.counters["budget_MiB"] = (plane + pixels + picture) / mebibyte + 16;
    state.SetLabel(file.name);
}

}  // namespace

BENCHMARK(BM_Floor)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Open)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadAndRange)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Transfer)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WholeImport)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
