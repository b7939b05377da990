// The start of the programs, against the start of a C program that only prints a line.
//
//   BM_Start/mdl2dff    `mdl2dff --version` and start_floor, each started 100 times in
//   BM_Start/dffinfo    turn as a user's shell starts them (and dffinfo --version the same
//                       way): the mean time of a start of both, their ratio (vs_floor),
//                       and the largest resident size of both with their ratio.
//
// The start is what a script pays per file when it runs the converter once for each: every
// shared library the program links is mapped and relocated, and its constructors run,
// whether the run uses it or not. Goal: mdl2dff starts in at most 3 x the floor. Run a
// Release build: the programs measured are the build's own bin/.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/bench_support.h"

namespace {

constexpr int kStartsPerIteration = 100;

void BM_Start(benchmark::State& state, const char* program) {
    const std::vector<std::string> measured = {program, "--version"};
    const std::vector<std::string> floor = {START_FLOOR_PATH};
    double programSeconds = 0;
    double floorSeconds = 0;
    uint64_t programPeak = 0;
    uint64_t floorPeak = 0;
    for (auto _ : state) {
        double iteration = 0;
        for (int i = 0; i < kStartsPerIteration; ++i) {
            const ProgramRun run = runProgram(measured);
            iteration += run.seconds;
            programPeak = std::max(programPeak, run.peakBytes);
            const ProgramRun base = runProgram(floor);
            floorSeconds += base.seconds;
            floorPeak = std::max(floorPeak, base.peakBytes);
        }
        programSeconds += iteration;
        state.SetIterationTime(iteration);
    }
    const double starts = static_cast<double>(state.iterations()) * kStartsPerIteration;
    state.counters["start_ms"] = programSeconds / starts * 1e3;
    state.counters["floor_ms"] = floorSeconds / starts * 1e3;
    state.counters["vs_floor"] = programSeconds / floorSeconds;
    state.counters["peak_MB"] = static_cast<double>(programPeak) / 1e6;
    state.counters["floor_peak_MB"] = static_cast<double>(floorPeak) / 1e6;
    state.counters["peak_vs_floor"] =
        static_cast<double>(programPeak) / static_cast<double>(floorPeak);
}
BENCHMARK_CAPTURE(BM_Start, mdl2dff, MDL2DFF_PATH)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_Start, dffinfo, DFFINFO_PATH)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
