// The whole conversion of a large compressed model file, from the .mdl on disk to the .dff
// on disk, against the least that any converter of it must do: inflate the data once and
// write the output bytes once.
//
// The model of size n is fixture::referenceModel(n) (fixtures/reference_model.h): about a
// million vertices at size 10, and everything scales with n.
//
//   BM_Convert/n          extractModels() on the model of size n, timed in the same
//                         iterations as the floor: zlib's uncompress of the file's deflate
//                         data into a new buffer, then a write of as many bytes as the .dff
//                         has into a new file. Counters: both times, their ratio, the
//                         uncompressed and the .dff size, the conversion's peak memory and
//                         its ratio to the uncompressed size.
//   BM_ConvertChecked/n   the conversion as mdl2dff runs it, each clump checked for what
//                         dffinfo --check would find in it, in the same iterations as the
//                         window's, which checks nothing. Counters: both times, the share
//                         that the check adds, and the checked time against the floor.
//   BM_ConvertScaling/n   the models of sizes n and 10 n converted in the same iterations:
//                         the ratio of their times, that of their floors, which shows how
//                         the machine itself copes with ten times the bytes, and the
//                         quotient of the two.
//
// Goals: a conversion takes at most 4 x its floor, checked or not; its peak memory is at most 3.5 x
// the uncompressed size + 32 MB (peak_vs_goal at most 1); a model ten times larger takes at most 11
// x as long.
//
// The sizes are 1 and 10 (a tenth of the reference model and the model itself); with
// --vorlen_small_tenths=10 they are 10 and 100, which takes about 5 GB of memory and a few
// minutes. Run a Release or RelWithDebInfo build. Files go to $TMPDIR (default /tmp) and
// are removed at exit.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "convert/extraction.h"
#include "core/rs_string.h"
#include "fixtures/bytes_file.h"
#include "fixtures/model_file_builder.h"
#include "fixtures/reference_model.h"

namespace {

using Clock = std::chrono::steady_clock;

// ---------------------------------------------------------------------------------------
// Files.

// Gives the blocks that the heap keeps after they were freed back to the system. A
// conversion in a loop would otherwise find the pages of the previous one already mapped,
// which neither a converter started for one file nor the floor (whose buffer is a fresh
// mapping) ever does: the first touch of every new page is part of the cost.
void coldHeap() {
    malloc_trim(0);
}

void writeFile(const std::string& path, const Bytes& bytes) {
    if (!fixture::writeBytes(path, bytes)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::abort();
    }
}

// The model of one size as a compressed file, with a folder for the conversion's output
// and the floor's. Everything is removed when the process ends.
class ModelOnDisk {
  public:
    explicit ModelOnDisk(uint32_t tenths) : folder(makeTempFolder("vorlen-convert")) {
        fixture::ModelFile file = fixture::buildModelFile(fixture::referenceModel(tenths));
        uncompressedSize = file.size();
        compressed = file.compressed();
        inputPath = folder + "/reference.mdl";
        outputFolder = folder + "/out";
        floorPath = folder + "/floor.bin";
        writeFile(inputPath, compressed);
        if (mkdir(outputFolder.c_str(), 0755) != 0) {
            std::perror("mkdir");
            std::abort();
        }
        // One conversion before any timing: it gives the output size, and it checks that
        // the file converts at all.
        timedConversion();
        dffPath = outputFolder + "/reference.dff";
        dffSize = fileSize(dffPath);
    }
    ~ModelOnDisk() {
        for (const std::string& path : {dffPath, floorPath, inputPath}) {
            std::remove(path.c_str());
        }
        rmdir(outputFolder.c_str());
        rmdir(folder.c_str());
    }
    ModelOnDisk(const ModelOnDisk&) = delete;
    ModelOnDisk& operator=(const ModelOnDisk&) = delete;

    // Both return their time in seconds. Each starts from a heap that holds no memory it
    // does not use (see coldHeap()).
    // `checked`: as mdl2dff converts, telling of what the check finds.
    double timedConversion(bool checked = false) const {
        coldHeap();
        const auto start = Clock::now();
        convert(checked);
        return seconds(Clock::now() - start);
    }
    double timedFloor() const {
        coldHeap();
        const auto start = Clock::now();
        floor();
        return seconds(Clock::now() - start);
    }

    std::string folder;
    std::string inputPath;
    std::string outputFolder;
    std::string dffPath;
    std::string floorPath;
    Bytes compressed;  // the whole file: "ZRVQ", the size, the zlib stream
    uint32_t uncompressedSize = 0;
    uint64_t dffSize = 0;

  private:
    void convert(bool checked) const {
        ExtractionOptions options;
        if (checked) {
            options.findings = [](const ModelFindings&) {};
        }
        try {
            extractModels(inputPath.c_str(), outputFolder.c_str(), options);
        } catch (const RsString& failure) {
            std::fprintf(stderr, "conversion failed: %s\n", failure.text() ? failure.text() : "");
            std::abort();
        }
    }

    // zlib's uncompress of the file's deflate data into a new buffer (as the conversion's
    // buffer is new), then a new file of the .dff's size written from it in one go.
    void floor() const {
        std::unique_ptr<unsigned char[]> data(new unsigned char[uncompressedSize]);
        uLongf length = uncompressedSize;
        const int result = uncompress(data.get(), &length, compressed.data() + 8,
                                      static_cast<uLong>(compressed.size() - 8));
        if (result != Z_OK || length != uncompressedSize) {
            std::fprintf(stderr, "zlib could not inflate the model file\n");
            std::abort();
        }
        const int descriptor = open(floorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        bool written = descriptor >= 0;
        for (uint64_t left = dffSize; written && left != 0;) {
            const size_t chunk = static_cast<size_t>(std::min<uint64_t>(left, uncompressedSize));
            const ssize_t done = write(descriptor, data.get(), chunk);
            written = done > 0;
            left -= written ? static_cast<uint64_t>(done) : 0;
        }
        if (descriptor < 0 || close(descriptor) != 0 || !written) {
            std::fprintf(stderr, "cannot write %s\n", floorPath.c_str());
            std::abort();
        }
    }
};

// Built on first use, one per size.
const ModelOnDisk& modelOfSize(uint32_t tenths) {
    static std::map<uint32_t, std::unique_ptr<ModelOnDisk>> models;
    std::unique_ptr<ModelOnDisk>& model = models[tenths];
    if (!model) {
        model = std::make_unique<ModelOnDisk>(tenths);
    }
    return *model;
}

// ---------------------------------------------------------------------------------------
// Peak memory: the conversion in a fresh process (peakOfChild() in bench_support.h).

int runPeakChild(const char* input, const char* outputFolder) {
    return printPeakOf([&] {
        try {
            extractModels(input, outputFolder);
            return true;
        } catch (const RsString& failure) {
            std::fprintf(stderr, "conversion failed: %s\n", failure.text() ? failure.text() : "");
            return false;
        }
    });
}

// The peak the child reports for `model`, or 0 when it failed.
uint64_t conversionPeak(const ModelOnDisk& model) {
    return peakOfChild({model.inputPath, model.outputFolder});
}

// ---------------------------------------------------------------------------------------
// Benchmarks.

void BM_Convert(benchmark::State& state) {
    const ModelOnDisk& model = modelOfSize(static_cast<uint32_t>(state.range(0)));
    const uint64_t peak = conversionPeak(model);
    if (peak == 0) {
        state.SkipWithError("the peak memory could not be measured");
        return;
    }

    double convertSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        const double conversion = model.timedConversion();
        state.SetIterationTime(conversion);
        convertSeconds += conversion;
        floorSeconds += model.timedFloor();
    }
    if (fileSize(model.dffPath) != model.dffSize) {
        state.SkipWithError("the .dff changed size between runs");
        return;
    }

    const double iterations = static_cast<double>(state.iterations());
    const double uncompressed = model.uncompressedSize;
    state.counters["convert_ms"] = convertSeconds / iterations * 1e3;
    state.counters["floor_ms"] = floorSeconds / iterations * 1e3;
    state.counters["vs_floor"] = convertSeconds / floorSeconds;
    state.counters["uncompressed_MB"] = uncompressed / 1e6;
    state.counters["dff_MB"] = static_cast<double>(model.dffSize) / 1e6;
    state.counters["compression"] = uncompressed / static_cast<double>(model.compressed.size());
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["peak_per_uncompressed"] = static_cast<double>(peak) / uncompressed;
    state.counters["peak_vs_goal"] = static_cast<double>(peak) / (3.5 * uncompressed + 32e6);
    state.SetBytesProcessed(static_cast<int64_t>(iterations * uncompressed));
}

void BM_ConvertChecked(benchmark::State& state) {
    const ModelOnDisk& model = modelOfSize(static_cast<uint32_t>(state.range(0)));
    double checkedSeconds = 0;
    double uncheckedSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        const double checked = model.timedConversion(true);
        state.SetIterationTime(checked);
        checkedSeconds += checked;
        uncheckedSeconds += model.timedConversion(false);
        floorSeconds += model.timedFloor();
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["checked_ms"] = checkedSeconds / iterations * 1e3;
    state.counters["unchecked_ms"] = uncheckedSeconds / iterations * 1e3;
    state.counters["check_share"] = (checkedSeconds - uncheckedSeconds) / uncheckedSeconds;
    state.counters["vs_floor"] = checkedSeconds / floorSeconds;
}

void BM_ConvertScaling(benchmark::State& state) {
    const ModelOnDisk& small = modelOfSize(static_cast<uint32_t>(state.range(0)));
    const ModelOnDisk& large = modelOfSize(static_cast<uint32_t>(state.range(1)));
    double smallSeconds = 0;
    double largeSeconds = 0;
    double smallFloor = 0;
    double largeFloor = 0;
    for (auto _ : state) {
        const double smallConversion = small.timedConversion();
        const double largeConversion = large.timedConversion();
        state.SetIterationTime(smallConversion + largeConversion);
        smallSeconds += smallConversion;
        largeSeconds += largeConversion;
        smallFloor += small.timedFloor();
        largeFloor += large.timedFloor();
    }
    state.counters["time_ratio"] = largeSeconds / smallSeconds;
    state.counters["floor_ratio"] = largeFloor / smallFloor;
    // Above 1 only by what the conversion adds to the machine's own growth.
    state.counters["time_vs_floor_ratio"] =
        (largeSeconds / smallSeconds) / (largeFloor / smallFloor);
    state.counters["size_ratio"] =
        static_cast<double>(large.uncompressedSize) / static_cast<double>(small.uncompressedSize);
}

// Both benchmarks at the two sizes, `small` and ten times that, in tenths.
void registerBenchmarks(uint32_t small) {
    const int64_t large = 10 * int64_t{small};
    for (const auto& [name, function] :
         {std::pair{"BM_Convert", BM_Convert}, std::pair{"BM_ConvertChecked", BM_ConvertChecked}}) {
        benchmark::RegisterBenchmark(name, function)
            ->ArgName("tenths")
            ->Arg(small)
            ->Arg(large)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
    }
    benchmark::RegisterBenchmark("BM_ConvertScaling", BM_ConvertScaling)
        ->ArgNames({"small", "large"})
        ->Args({small, large})
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->MinTime(3.0);
}

constexpr const char* kSmallSizeFlag = "--vorlen_small_tenths=";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], kPeakChildFlag) == 0) {
        return runPeakChild(argv[2], argv[3]);
    }
    // Our one option, taken out before the library sees the arguments.
    uint32_t small = 1;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], kSmallSizeFlag, std::strlen(kSmallSizeFlag)) == 0) {
            small = static_cast<uint32_t>(
                std::strtoul(argv[i] + std::strlen(kSmallSizeFlag), nullptr, 10));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    if (small == 0 || small > 10) {
        std::fprintf(stderr, "%s takes a size of 1 to 10 tenths\n", kSmallSizeFlag);
        return 1;
    }
    registerBenchmarks(small);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
