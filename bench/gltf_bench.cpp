// Writing the reference model (fixtures/reference_model.h at size 10: 1,003,520 vertices on
// 20 atomics) as a .glb with dff2gltf, against reading its .dff with dffinfo --check, which
// reads and checks every section and array of it as the conversion does (dffinfo alone
// skips the arrays), and against the least that any writer of the .glb does: write as many
// bytes to a new file and wait for the disk to hold them, as every output file is written.
//
//   BM_GltfOfReferenceModel  each iteration runs dffinfo --check on the .dff (its text
//                            discarded), then dff2gltf, then the write; counters: the three
//                            times, the conversion's ratios to the first and the last, the
//                            .glb's size, and the peak memory of a conversion in a fresh
//                            process, against the .glb's size.
//
// Goals: the conversion takes at most 1.5 x dffinfo's reading (ratio_vs_dffinfo at most
// 1.5), and its peak memory is at most 2.5 x the .glb (peak_per_glb at most 2.5). Run a
// Release build. The files go to $TMPDIR (default /tmp) and are removed at exit.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/reference_dff.h"
#include "tools/dff2gltf/dff2gltf_command.h"
#include "tools/dffinfo/dffinfo.h"

namespace {

using Clock = std::chrono::steady_clock;

// The converted reference model, and the .glb files written beside it.
class ConvertedModel {
  public:
    ~ConvertedModel() {
        for (const std::string& path : {glbPath, floorPath}) {
            std::remove(path.c_str());
        }
    }

    ReferenceDff dff{"vorlen-gltf"};
    const std::string glbPath = dff.folder + "/reference.glb";
    const std::string floorPath = dff.folder + "/floor.glb";
};

// A new file of `bytes`, on the disk before this returns, as the programs write theirs.
bool writeDurably(const std::string& path, const std::vector<char>& bytes) {
    std::remove(path.c_str());
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (file < 0) {
        return false;
    }
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = write(file, bytes.data() + done, bytes.size() - done);
        if (wrote <= 0) {
            break;
        }
        done += static_cast<size_t>(wrote);
    }
    const bool synced = done == bytes.size() && fsync(file) == 0;
    return close(file) == 0 && synced;
}

std::FILE* nowhere() {
    static std::FILE* file = std::fopen("/dev/null", "w");
    return file;
}

int convert(const std::string& dff, const std::string& folder) {
    return runDff2gltf({"-q", "-o", folder, dff}, nowhere(), nowhere(), false);
}

// In a fresh process (this executable again), as a user runs dff2gltf: the resident size
// the conversion adds at its worst.
int runPeakChild(const char* dff, const char* folder) {
    return printPeakOf([&] { return convert(dff, folder) == kDff2gltfSuccess; });
}

uint64_t conversionPeak(const ConvertedModel& model) {
    return peakOfChild({model.dff.dffPath, model.dff.folder});
}

void BM_GltfOfReferenceModel(benchmark::State& state) {
    static const ConvertedModel model;
    const uint64_t peak = conversionPeak(model);
    if (peak == 0) {
        state.SkipWithError("the peak memory could not be measured");
        return;
    }
    const std::vector<char> floorBytes(fileSize(model.glbPath), 'g');
    double infoSeconds = 0;
    double gltfSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (runDffinfo({"--check", model.dff.dffPath}, nowhere(), nowhere(), false) != 0) {
            state.SkipWithError("dffinfo failed");
            return;
        }
        const auto read = Clock::now();
        if (convert(model.dff.dffPath, model.dff.folder) != kDff2gltfSuccess) {
            state.SkipWithError("dff2gltf failed");
            return;
        }
        const auto written = Clock::now();
        if (!writeDurably(model.floorPath, floorBytes)) {
            state.SkipWithError("the floor's file could not be written");
            return;
        }
        const auto floored = Clock::now();
        infoSeconds += seconds(read - start);
        gltfSeconds += seconds(written - read);
        floorSeconds += seconds(floored - written);
        state.SetIterationTime(seconds(written - read));
    }
    const auto iterations = static_cast<double>(state.iterations());
    const auto glb = static_cast<double>(fileSize(model.glbPath));
    state.counters["dffinfo_ms"] = 1000 * infoSeconds / iterations;
    state.counters["gltf_ms"] = 1000 * gltfSeconds / iterations;
    state.counters["write_floor_ms"] = 1000 * floorSeconds / iterations;
    state.counters["ratio_vs_dffinfo"] = gltfSeconds / infoSeconds;
    state.counters["ratio_vs_write_floor"] = gltfSeconds / floorSeconds;
    state.counters["dff_MB"] = static_cast<double>(fileSize(model.dff.dffPath)) / 1e6;
    state.counters["glb_MB"] = glb / 1e6;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["peak_per_glb"] = static_cast<double>(peak) / glb;
}

BENCHMARK(BM_GltfOfReferenceModel)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], kPeakChildFlag) == 0) {
        return runPeakChild(argv[2], argv[3]);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
