// The import without the dialog on 4096 x 4096 planes, stage by stage and
// as the whole host process writing PAM or PNG, against two floors: reading
// the file's bytes with one byte-swapping pass (BM_Floor), and the durable
// end-to-end floor (BM_DurableFloor): read, byte swap, minimum and maximum,
// stretch to 16 bits, and the same picture written with fsync and rename,
// in fresh memory every time. The import runs at the number of the module's
// worker threads the benchmark's argument gives.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchData.h"
#include "HostProtocol.h"
#include "ModuleThreads.h"
#include "PluginHost.h"
#include "SampleFiles.h"

namespace fs = std::filesystem;

namespace {

struct LargeFile {
    const char* name;
    void (*write)(const std::string& path);
    int bytesPerSample;
    int64_t side;
};

// The 4096 x 4096 frames, then a 16384 x 16384 float one (1 GiB of
// samples), which only the x86-64 build imports.
const LargeFile largeFiles[] = {
    {"starfield-large-float.fits", samples::writeLargeFloatStarField, 4, 4096},
    {"starfield-large-int16.fits", samples::writeLargeInt16StarField, 2, 4096},
    {"starfield-huge-float.fits",
     [](const std::string& path) { samples::writeStarField(path, 16384, 16384, samples::StarFieldFormat::Float32); },
     4, 16384},
};
constexpr int hugeFrame = 2;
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

// The time per pixel of the frame, for frames of different sizes.
benchmark::Counter perPixel(const LargeFile& file)
{
    return benchmark::Counter(static_cast<double>(file.side * file.side),
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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

void writeBigEndian16(uint8_t* out, uint16_t value)
{
    out[0] = static_cast<uint8_t>(value >> 8);
    out[1] = static_cast<uint8_t>(value);
}

template <typename Sample, typename Word>
void durableFloor(const std::string& path, const std::string& output, int64_t side)
{
    // Fresh memory, as a process has: the first touch of every page counts.
    std::vector<uint8_t> bytes(fs::file_size(path));
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr || std::fread(bytes.data(), 1, bytes.size(), in) != bytes.size())
        throw std::runtime_error("cannot read " + path);
    std::fclose(in);
    constexpr size_t headerBytes = 2880;
    const size_t count = static_cast<size_t>(side * side);
    auto* words = reinterpret_cast<Word*>(bytes.data() + headerBytes);
    for (size_t i = 0; i < count; ++i)
        words[i] = sizeof(Word) == 4 ? __builtin_bswap32(words[i]) : __builtin_bswap16(words[i]);
    const auto* samples = reinterpret_cast<const Sample*>(words);
    double minimum = INFINITY, maximum = -INFINITY;
    bool undefined = false;
    for (size_t i = 0; i < count; ++i) {
        const double value = samples[i];
        undefined |= value != value;
        minimum = value < minimum ? value : minimum;
        maximum = value > maximum ? value : maximum;
    }
    // The picture the import writes: grey, and an alpha plane when there
    // are undefined pixels, interleaved, 16 bits big-endian.
    const int planes = undefined ? 2 : 1;
    const double scale = 65535.0 / (maximum - minimum);
    std::vector<uint8_t> picture(count * 2 * static_cast<size_t>(planes));
    uint8_t* out = picture.data();
    for (size_t i = 0; i < count; ++i) {
        // Clamped by comparisons, which a NaN fails: it becomes 0.
        const double value = (samples[i] - minimum) * scale;
        const bool defined = value == value;
        const double clamped = value > 65535.0 ? 65535.0 : value > 0.0 ? value : 0.0;
        writeBigEndian16(out, static_cast<uint16_t>(clamped));
        out += 2;
        if (undefined) {
            writeBigEndian16(out, defined ? 65535 : 0);
            out += 2;
        }
    }
    const std::string temporary = output + ".partial";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (file == nullptr)
        throw std::runtime_error("cannot write " + temporary);
    std::fprintf(file, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH %d\nMAXVAL 65535\nTUPLTYPE %s\nENDHDR\n", static_cast<int>(side),
                 static_cast<int>(side), planes,
                 undefined ? "GRAYSCALE_ALPHA" : "GRAYSCALE");
    // In blocks of 1 MiB, which the system takes faster than one write of the whole.
    constexpr size_t block = size_t{1} << 20;
    bool written = true;
    for (size_t at = 0; written && at < picture.size(); at += block) {
        const size_t bytes = std::min(block, picture.size() - at);
        written = std::fwrite(picture.data() + at, 1, bytes, file) == bytes;
    }
    written = written && std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    if (std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), output.c_str()) != 0)
        throw std::runtime_error("cannot write " + output);
}

void BM_DurableFloor(benchmark::State& state)
{
    const LargeFile& file = largeFiles[state.range(0)];
    const std::string path = largeFilePath(file);
    const std::string output = std::string(BENCH_DATA_DIR) + "/floor.pam";
    for (auto _ : state) {
        if (file.bytesPerSample == 4)
            durableFloor<float, uint32_t>(path, output, file.side);
        else
            durableFloor<int16_t, uint16_t>(path, output, file.side);
    }
    state.counters["s_per_pixel"] = perPixel(file);
    state.SetLabel(file.name);
}

// The whole host process: start, load the module, import, write the
// picture (durably, as the host always does), exit.
void runHost(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (started != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("tessary-host failed");
}

void importProcess(benchmark::State& state, const char* extension)
{
    const LargeFile& file = largeFiles[state.range(0)];
    const std::string path = largeFilePath(file);
    const std::string output = std::string(BENCH_DATA_DIR) + "/import." + extension;
    const std::vector<std::string> arguments = {HOST_PROGRAM, "--threads", std::to_string(state.range(1)),
                                                "import", path, "-o", output};
    for (auto _ : state)
        runHost(arguments);
    state.counters["file_MiB"] = static_cast<double>(fs::file_size(output)) / mebibyte;
    state.counters["s_per_pixel"] = perPixel(file);
    state.SetLabel(file.name);
}

void BM_ImportProcessPam(benchmark::State& state)
{
    importProcess(state, "pam");
}

void BM_ImportProcessPng(benchmark::State& state)
{
    importProcess(state, "png");
}

// One import, timing the selectors from `first` to `last`. The selectors
// before them run untimed, and the import is then finished at once.
void runStages(benchmark::State& state, int16_t first, int16_t last)
{
    setenv(moduleThreadsVariable, std::to_string(state.range(1)).c_str(), 1);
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
    setenv(moduleThreadsVariable, std::to_string(state.range(1)).c_str(), 1);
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
    const double pixels = static_cast<double>(file.side * file.side);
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

// Both frames; with the thread-count axis.
void frames(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("frame")->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

void framesAndThreads(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"frame", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime();
    for (int frame : {0, 1})
        for (int threads : benchThreadCounts())
            benchmark->Args({frame, threads});
}

void hugeFrameOnly(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("frame")->Arg(hugeFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// The huge frame, at one thread per processor.
void hugeFrameAllThreads(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"frame", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark->Args({hugeFrame, benchThreadCounts().back()});
}

BENCHMARK(BM_Floor)->Apply(frames);
BENCHMARK(BM_DurableFloor)->Apply(frames);
BENCHMARK(BM_ImportProcessPam)->Apply(framesAndThreads);
#if INTPTR_MAX > INT32_MAX
BENCHMARK(BM_DurableFloor)->Apply(hugeFrameOnly);
BENCHMARK(BM_ImportProcessPam)->Apply(hugeFrameAllThreads);
#endif
BENCHMARK(BM_ImportProcessPng)->Apply(framesAndThreads);
BENCHMARK(BM_Open)->Apply(framesAndThreads);
BENCHMARK(BM_LoadAndRange)->Apply(framesAndThreads);
BENCHMARK(BM_Transfer)->Apply(framesAndThreads);
BENCHMARK(BM_WholeImport)->Apply(framesAndThreads)->Iterations(3);

BENCHMARK_MAIN();
