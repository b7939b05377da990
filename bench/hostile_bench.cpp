// The converter on a hostile model file, against the work its content is worth.
//
//   BM_RepeatedModelOffsets  a model of about 300 KB of .dff listed 65,536 times (1 MB of
//                            list entries), converted by extractModels(), timed in the
//                            same iterations as the reference: the same model listed once.
//                            Counters: both times and their ratio (vs_once). A repeat
//                            costs only its list entry, so the ratio stays a small factor
//                            (about 2: the megabyte of entries is inflated and walked);
//                            converting every repeat made it tens of thousands.
//
// Files go to $TMPDIR (default /tmp) and are removed at exit.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "convert/extraction.h"
#include "fixtures/bytes_file.h"
#include "fixtures/hostile_models.h"

namespace {

using Clock = std::chrono::steady_clock;

class Files {
  public:
    Files() : folder(makeTempFolder("vorlen-bench")) {
        fixture::ModelFile repeatedFile = fixture::hostile::repeatedModelOffsets(1 << 20);
        repeated = write("repeated.mdl", repeatedFile.compressed());
        repeatedFile.relist({0});
        once = write("once.mdl", repeatedFile.compressed());
    }
    ~Files() {
        for (const std::string& path : written) {
            std::remove(path.c_str());
        }
        std::remove((folder + "/again.dff").c_str());
        rmdir(folder.c_str());
    }

    // Seconds that the conversion of `input` takes.
    double convert(const std::string& input) const {
        const auto start = Clock::now();
        try {
            extractModels(input.c_str(), folder.c_str());
        } catch (const RsString& failure) {
            std::fprintf(stderr, "conversion failed: %s\n", failure.text());
            std::abort();
        }
        return seconds(Clock::now() - start);
    }

    std::string repeated;
    std::string once;

  private:
    std::string write(const char* name, const Bytes& bytes) {
        const std::string path = folder + "/" + name;
        if (!fixture::writeBytes(path, bytes)) {
            std::perror(path.c_str());
            std::abort();
        }
        written.push_back(path);
        return path;
    }

    std::string folder;
    std::vector<std::string> written;
};

void BM_RepeatedModelOffsets(benchmark::State& state) {
    static const Files files;
    double repeatedSeconds = 0;
    double onceSeconds = 0;
    for (auto _ : state) {
        const double repeated = files.convert(files.repeated);
        state.SetIterationTime(repeated);
        repeatedSeconds += repeated;
        onceSeconds += files.convert(files.once);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["repeated_ms"] = repeatedSeconds / iterations * 1e3;
    state.counters["once_ms"] = onceSeconds / iterations * 1e3;
    state.counters["vs_once"] = repeatedSeconds / onceSeconds;
}

BENCHMARK(BM_RepeatedModelOffsets)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
