// What a user waits for in the import dialog on a 4096 x 4096 float32
// plane: opening the dialog, the preview render at the fitted zoom and at
// 100 %, a change of stretch function (histogram pass, display and render),
// a level change (render only) and a plane change in a cube. Each runs as
// the user's action through the stand-in host's dialog manager, so it costs
// what the dialog costs, at the number of the module's worker threads that
// the benchmark's argument gives.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "BenchData.h"
#include "HostProtocol.h"
#include "ModalDialog.h"
#include "ModuleThreads.h"
#include "PluginHost.h"
#include "SampleFiles.h"
#include "StretchFunction.h"
#include "UserAction.h"

namespace {

constexpr long side = 4096;

void act(ModalDialog& dialog, const std::string& lines)
{
    std::istringstream input(lines);
    for (const UserAction& action : parseUserActions(input, "benchmark"))
        dialog.perform(action);
}

std::string largeFloat()
{
    return benchFile("starfield-large-float.fits", samples::writeLargeFloatStarField);
}

// A cube of two 4096 x 4096 float32 planes.
void writeLargeCube(const std::string& path)
{
    std::vector<double> values(static_cast<size_t>(side * side * 2));
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<double>((i * 2654435761u) % 65536);
    samples::writeImage(path, -32, {side, side, 2}, values);
}

// Opens the dialog on the file, runs `setup` once, then times `step` in
// the benchmark's loop; `undo` runs untimed after each step so that every
// step does the same work.
void inDialog(benchmark::State& state, const std::string& file, const std::string& setup, const std::string& step,
              const std::string& undo)
{
    setenv(moduleThreadsVariable, std::to_string(state.range(0)).c_str(), 1);
    PluginHost host(FITS_MODULE_PATH);
    host.noInteraction = false;
    host.withDialogs = true;
    host.dialogs.user = [&](ModalDialog& dialog) {
        act(dialog, setup);
        for (auto _ : state) {
            act(dialog, step);
            if (!undo.empty()) {
                state.PauseTiming();
                act(dialog, undo);
                state.ResumeTiming();
            }
        }
        act(dialog, "cancel");
    };
    host.prepareImport(file);
    if (host.call(selectorReadPrepare) != resultSuccess)
        throw std::runtime_error("cannot open " + file);
    host.call(selectorReadStart);
    if (!host.dialogs.runs.empty() && !host.dialogs.runs.back().failure.empty())
        throw std::runtime_error(host.dialogs.runs.back().failure);
}

// The fitted zoom of a 4096 x 4096 plane in the 402 x 341 pane is 6.25 %.
// From 12.5 %, the timed "-" is one render at the fitted zoom.
// Under each stretch function.
void BM_RenderFitted(benchmark::State& state)
{
    const std::string function = std::to_string(state.range(1));
    inDialog(state, largeFloat(), "choose 37 " + function + "\nclick 7", "click 5", "click 7");
}

// Three steps up from 6.25 % is 50 %; the timed "+" renders at 100 %.
void BM_Render100Linear(benchmark::State& state)
{
    inDialog(state, largeFloat(), "click 7\nclick 7\nclick 7", "click 7", "click 5");
}

void BM_Render100Log(benchmark::State& state)
{
    inDialog(state, largeFloat(), "choose 37 1\nclick 7\nclick 7\nclick 7", "click 7", "click 5");
}

// The whole update chain: histogram pass, histogram display, level
// controls, levels and the render at the fitted zoom.
void BM_StretchChangeToLog(benchmark::State& state)
{
    inDialog(state, largeFloat(), "", "choose 37 1", "choose 37 0");
}

// Every pair of functions: the change from the one to the other.
void BM_StretchChange(benchmark::State& state)
{
    const std::string from = std::to_string(state.range(1));
    const std::string to = std::to_string(state.range(2));
    inDialog(state, largeFloat(), "choose 37 " + from, "choose 37 " + to, "choose 37 " + from);
}

// One step of the black slider under each stretch function: the render
// only, once.
void BM_LevelChange(benchmark::State& state)
{
    const std::string function = std::to_string(state.range(1));
    inDialog(state, largeFloat(), "choose 37 " + function, "step 13 1", "step 13 -1");
}

// From the host's first call to the dialog on screen (load, range,
// histogram, statistics, render), then Cancel.
void BM_OpenDialog(benchmark::State& state)
{
    setenv(moduleThreadsVariable, std::to_string(state.range(0)).c_str(), 1);
    const std::string file = largeFloat();
    for (auto _ : state) {
        PluginHost host(FITS_MODULE_PATH);
        host.noInteraction = false;
        host.withDialogs = true;
        host.dialogs.user = [&](ModalDialog& dialog) {
            state.PauseTiming();
            act(dialog, "cancel");
        };
        host.prepareImport(file);
        if (host.call(selectorReadPrepare) != resultSuccess)
            throw std::runtime_error("cannot open " + file);
        host.call(selectorReadStart);
        state.ResumeTiming();
    }
}

void BM_PlaneChange(benchmark::State& state)
{
    inDialog(state, benchFile("cube-large-float.fits", writeLargeCube), "", "choose 15 \"Image 1, Plane 2\"",
             "choose 15 \"Image 1, Plane 1\"");
}

}  // namespace

void threadCounts(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("threads")->Unit(benchmark::kMillisecond)->UseRealTime();
    for (int threads : benchThreadCounts())
        benchmark->Arg(threads);
}

// Each stretch function, by its position in the dialog's list, at each
// thread count.
void functions(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"threads", "function"})->Unit(benchmark::kMillisecond)->UseRealTime();
    for (int threads : benchThreadCounts())
        for (const StretchFunctionRow& function : stretchFunctions)
            benchmark->Args({threads, static_cast<int>(function.id)});
}

// Each pair of different functions, at each thread count.
void functionPairs(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"threads", "from", "to"})->Unit(benchmark::kMillisecond)->UseRealTime();
    for (int threads : benchThreadCounts())
        for (const StretchFunctionRow& from : stretchFunctions)
            for (const StretchFunctionRow& to : stretchFunctions)
                if (from.id != to.id)
                    benchmark->Args({threads, static_cast<int>(from.id), static_cast<int>(to.id)});
}

BENCHMARK(BM_OpenDialog)->Apply(threadCounts);
BENCHMARK(BM_RenderFitted)->Apply(functions);
BENCHMARK(BM_Render100Linear)->Apply(threadCounts);
BENCHMARK(BM_Render100Log)->Apply(threadCounts);
BENCHMARK(BM_StretchChangeToLog)->Apply(threadCounts);
BENCHMARK(BM_StretchChange)->Apply(functionPairs);
BENCHMARK(BM_LevelChange)->Apply(functions);
BENCHMARK(BM_PlaneChange)->Apply(threadCounts);

BENCHMARK_MAIN();
