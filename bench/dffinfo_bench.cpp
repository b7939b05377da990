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
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "convert/extraction.h"
#include "core/rs_string.h"
#include "fixtures/bytes_file.h"
#include "fixtures/model_file_builder.h"
#include "fixtures/reference_model.h"

namespace {

using Clock = std::chrono::steady_clock;

class ConvertedModel {
  public:
    ConvertedModel() : folder(makeTempFolder("vorlen-dffinfo")) {
        modelPath = folder + "/reference.mdl";
        dffPath = folder + "/reference.dff";
        if (!fixture::writeBytes(
                modelPath, fixture::buildModelFile(fixture::referenceModel(10)).compressed())) {
            std::perror(modelPath.c_str());
            std::abort();
        }
        try {
            extractModels(modelPath.c_str(), folder.c_str());
        } catch (const RsString& failure) {
            std::fprintf(stderr, "conversion failed: %s\n", failure.text() ? failure.text() : "");
            std::abort();
        }
        struct stat status;
        if (stat(dffPath.c_str(), &status) != 0) {
            std::perror(dffPath.c_str());
            std::abort();
        }
        size = static_cast<uint64_t>(status.st_size);
    }
    ~ConvertedModel() {
        std::remove(dffPath.c_str());
        std::remove(modelPath.c_str());
        rmdir(folder.c_str());
    }
    ConvertedModel(const ConvertedModel&) = delete;
    ConvertedModel& operator=(const ConvertedModel&) = delete;

    // The floor: the whole file in a new buffer.
    double timedRead() const {
        const auto start = Clock::now();
        std::unique_ptr<char[]> buffer(new char[size]);
        const int descriptor = open(dffPath.c_str(), O_RDONLY);
        uint64_t got = 0;
        for (ssize_t n = 1; descriptor >= 0 && got < size && n > 0; got += n > 0 ? n : 0) {
            n = read(descriptor, buffer.get() + got, size - got);
        }
        if (descriptor < 0 || close(descriptor) != 0 || got != size) {
            std::fprintf(stderr, "cannot read %s\n", dffPath.c_str());
            std::abort();
        }
        benchmark::DoNotOptimize(buffer.get());
        return seconds(Clock::now() - start);
    }

    std::string folder;
    std::string modelPath;
    std::string dffPath;
    uint64_t size = 0;
};

void BM_Dffinfo(benchmark::State& state) {
    static const ConvertedModel model;
    const std::vector<std::string> arguments = {DFFINFO_PATH, model.dffPath};
    double programSeconds = 0;
    double readSeconds = 0;
    uint64_t peak = 0;
    for (auto _ : state) {
        const ProgramRun run = runProgram(arguments);
        programSeconds += run.seconds;
        peak = std::max(peak, run.peakBytes);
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
