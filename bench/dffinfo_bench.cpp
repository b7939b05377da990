// dffinfo on a large RenderWare model file, against reading the file.
//
//   BM_Dffinfo   `dffinfo FILE` on the reference model converted (fixtures/reference_model.h
//                at size 10: 1,003,520 vertices, about 64 MB of .dff), started as a user's
//                shell starts it, timed in the same iterations as the floor: an open, one
//                read of the whole file into a new buffer and a close. Counters: both
//                times, their ratio (vs_floor), the program's largest resident size and its
//                ratio to the file's size (peak_vs_file).
//
// Goals: at most 10 x the reading, and a peak of at most 1.2 x the file. Run a Release
// build: the program measured is the build's own bin/dffinfo. Files go to $TMPDIR (default
// /tmp) and are removed at exit.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "bench/reference_dff.h"

namespace {

using Clock = std::chrono::steady_clock;

// The converted reference model and its size.
class ConvertedModel {
  public:
    ConvertedModel() : size(fileSize(dff.dffPath)) {
        if (size == 0) {
            std::fprintf(stderr, "no %s\n", dff.dffPath.c_str());
            std::abort();
        }
    }

    // The floor: the whole file in a new buffer.
    double timedRead() const { return timedWholeRead(dff.dffPath, size); }

    ReferenceDff dff{"vorlen-dffinfo"};
    uint64_t size = 0;
};

void BM_Dffinfo(benchmark::State& state) {
    static const ConvertedModel model;
    const std::vector<std::string> arguments = {DFFINFO_PATH, model.dff.dffPath};
    double programSeconds = 0;
    double readSeconds = 0;
    const uint64_t peak = peakOf(arguments);
    for (auto _ : state) {
        const ProgramRun run = runProgram(arguments);
        programSeconds += run.seconds;
        state.SetIterationTime(run.seconds);
        readSeconds += model.timedRead();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["dffinfo_ms"] = programSeconds / iterations * 1e3;
    state.counters["read_ms"] = readSeconds / iterations * 1e3;
    state.counters["vs_floor"] = programSeconds / readSeconds;
    state.counters["file_MB"] = static_cast<double>(model.size) / 1e6;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["peak_vs_file"] = static_cast<double>(peak) / static_cast<double>(model.size);
}
BENCHMARK(BM_Dffinfo)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
