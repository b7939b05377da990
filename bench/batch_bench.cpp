// A batch of small model files converted by one run of mdl2dff, against the least that any
// converter of them must do: read each file, inflate its data once and write each output
// file once with plain open, write and close.
//
//   BM_Batch    `mdl2dff -q -o OUT` over 1,000 compressed files of one small model each (a
//               grid of 289 vertices and 512 triangles with one texture coordinate set,
//               about 14 KB of .dff), started as a user's shell starts it, timed in the
//               same iterations as the floor: for each file an open, read and close of the
//               input, zlib's uncompress of its deflate data into a new buffer, and an open,
//               write and close of its .dff bytes in a folder of the floor's own. Counters:
//               both times, their ratio (vs_floor), files per second of both, and the
//               program's largest resident size.
//
// Goal: the batch takes at most 2 x its floor. Run a Release build: the program measured is
// the build's own bin/mdl2dff. Files go to $TMPDIR (default /tmp) and are removed at exit.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "fixtures/bytes_file.h"
#include "fixtures/model_description.h"
#include "fixtures/model_file_builder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFiles = 1000;

Bytes readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && !in) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::abort();
    }
    return bytes;
}

// The files of the batch, the folders of both runs, and what the floor needs to know of
// each file: its uncompressed size and the bytes of its .dff.
class Batch {
  public:
    Batch() : folder(makeTempFolder("vorlen-batch")) {
        outputFolder = folder + "/out";
        floorFolder = folder + "/floor";
        if (mkdir(outputFolder.c_str(), 0755) != 0 || mkdir(floorFolder.c_str(), 0755) != 0) {
            std::perror("mkdir");
            std::abort();
        }
        arguments = {MDL2DFF_PATH, "-q", "-o", outputFolder};
        for (int i = 0; i < kFiles; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "model%04d", i);
            const fixture::ModelFile file = fixture::buildModelFile(
                fixture::singleMeshModel(fixture::gridMesh(fixture::format::kUv1, 16, 16), name));
            const std::string input = folder + "/" + name + ".mdl";
            if (!fixture::writeBytes(input, file.compressed())) {
                std::perror(input.c_str());
                std::abort();
            }
            arguments.push_back(input);
            inputs.push_back(input);
            uncompressedSizes.push_back(file.size());
            names.push_back(name);
        }
        // One run before any timing: it gives the .dff bytes the floor writes, and checks
        // that every file converts.
        runProgram(arguments);
        for (const std::string& name : names) {
            dffs.push_back(readWholeFile(outputFolder + "/" + name + ".dff"));
            if (dffs.back().empty()) {
                std::fprintf(stderr, "%s.dff was not written\n", name.c_str());
                std::abort();
            }
        }
    }
    ~Batch() {
        for (size_t i = 0; i < names.size(); ++i) {
            std::remove(inputs[i].c_str());
            std::remove((outputFolder + "/" + names[i] + ".dff").c_str());
            std::remove((floorFolder + "/" + names[i] + ".dff").c_str());
        }
        rmdir(outputFolder.c_str());
        rmdir(floorFolder.c_str());
        rmdir(folder.c_str());
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    ProgramRun convert() const { return runProgram(arguments); }

    double floor() const {
        const auto start = Clock::now();
        for (size_t i = 0; i < inputs.size(); ++i) {
            const Bytes file = readWholeFile(inputs[i]);
            std::unique_ptr<unsigned char[]> data(new unsigned char[uncompressedSizes[i]]);
            uLongf length = uncompressedSizes[i];
            if (uncompress(data.get(), &length, file.data() + 8,
                           static_cast<uLong>(file.size() - 8)) != Z_OK ||
                length != uncompressedSizes[i]) {
                std::fprintf(stderr, "zlib could not inflate %s\n", inputs[i].c_str());
                std::abort();
            }
            const std::string path = floorFolder + "/" + names[i] + ".dff";
            const int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const Bytes& dff = dffs[i];
            if (descriptor < 0 ||
                write(descriptor, dff.data(), dff.size()) != static_cast<ssize_t>(dff.size()) ||
                close(descriptor) != 0) {
                std::fprintf(stderr, "cannot write %s\n", path.c_str());
                std::abort();
            }
        }
        return seconds(Clock::now() - start);
    }

  private:
    std::string folder;
    std::string outputFolder;
    std::string floorFolder;
    std::vector<std::string> arguments;
    std::vector<std::string> inputs;
    std::vector<std::string> names;
    std::vector<uint32_t> uncompressedSizes;
    std::vector<Bytes> dffs;
};

void BM_Batch(benchmark::State& state) {
    static const Batch batch;
    double convertSeconds = 0;
    double floorSeconds = 0;
    uint64_t peak = 0;
    for (auto _ : state) {
        const ProgramRun run = batch.convert();
        state.SetIterationTime(run.seconds);
        convertSeconds += run.seconds;
        peak = std::max(peak, run.peakBytes);
        floorSeconds += batch.floor();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["convert_ms"] = convertSeconds / iterations * 1e3;
    state.counters["floor_ms"] = floorSeconds / iterations * 1e3;
    state.counters["vs_floor"] = convertSeconds / floorSeconds;
    state.counters["files_per_s"] = kFiles * iterations / convertSeconds;
    state.counters["floor_files_per_s"] = kFiles * iterations / floorSeconds;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
}
BENCHMARK(BM_Batch)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
