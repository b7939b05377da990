// Writing the reference model (fixtures/reference_model.h at size 10: 1,003,520 vertices on
// 20 atomics) as a .glb with dff2gltf, and as a .gltf and .bin with dff2gltf --separate,
// against the least any converter of it does: read the .dff, as dffinfo --check reads and
// checks every section and array of it (dffinfo alone skips the arrays), and write as many
// bytes as the files have to a new file and wait for the disk to hold them, as every output
// file is written.
//
//   BM_GltfOfReferenceModel/glb       each iteration runs dffinfo --check on the .dff (its
//   BM_GltfOfReferenceModel/separate  text discarded), then dff2gltf, then the write;
//                                     counters: the three times, the conversion's ratio to
//                                     the reading and the write together (vs_floor) and to
//                                     each, the files' size, and the peak memory of a
//                                     conversion in a fresh process, against the files' size
//                                     (peak_per_files).
//   BM_GlbFraming/tinygltf   the asset of the reference model written as a .glb by
//   BM_GlbFraming/ours       tinygltf (which copies the binary buffer behind its JSON), and
//                            by the 28 bytes of framing of our own around the buffer where it
//                            lies; each to a file made durable, with the peak memory of
//                            reading the .dff and writing the .glb so in a fresh process.
//
// Goals: the conversion to a .glb takes at most 2 x the reading and the write (vs_floor at
// most 2), and its peak memory is at most 2.2 x the files it writes in either layout
// (peak_per_files at most 2.2). Run a Release build. The files go to $TMPDIR (default /tmp) and are
// removed at exit.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <tiny_gltf.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/reference_dff.h"
#include "gltf/clump_gltf.h"
#include "gltf/gltf_file.h"
#include "stream/input_file.h"
#include "stream/replacing_file_out_stream.h"
#include "tools/dff2gltf/dff2gltf_command.h"
#include "tools/dffinfo/dffinfo.h"

namespace {

using Clock = std::chrono::steady_clock;

// The converted reference model, and the .glb files written beside it.
class ConvertedModel {
  public:
    ~ConvertedModel() {
        for (const std::string& path : {glbPath, gltfPath, binPath, floorPath, framedPath}) {
            std::remove(path.c_str());
        }
    }

    ReferenceDff dff{"vorlen-gltf"};
    const std::string glbPath = dff.folder + "/reference.glb";
    const std::string gltfPath = dff.folder + "/reference.gltf";
    const std::string binPath = dff.folder + "/reference.bin";
    const std::string floorPath = dff.folder + "/floor.glb";
    const std::string framedPath = dff.folder + "/framed.glb";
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

int convert(const std::string& dff, const std::string& folder, bool separate = false) {
    std::vector<std::string> arguments = {"-q", "-o", folder, dff};
    if (separate) {
        arguments.push_back("--separate");
    }
    return runDff2gltf(arguments, nowhere(), nowhere(), false);
}

// The asset of a .dff as dff2gltf makes it.
std::unique_ptr<ClumpGltf> assetOf(const std::string& dff) {
    auto asset = std::make_unique<ClumpGltf>(GltfOptions{});
    RsInputFile file(dff.c_str());
    readFileGltf(file, *asset);
    return asset;
}

// tinygltf writes to a std::ostream: this one hands its bytes to our file.
class ToStream final : public std::streambuf {
  public:
    explicit ToStream(RsOutStream& target) : out(target) {}

  protected:
    std::streamsize xsputn(const char* data, std::streamsize count) override {
        out.writeLarge(data, static_cast<uint64_t>(count));
        return count;
    }
    int_type overflow(int_type c) override {
        const char byte = traits_type::to_char_type(c);
        return xsputn(&byte, 1) == 1 ? c : traits_type::eof();
    }

  private:
    RsOutStream& out;
};

// The .glb as one of the two framings writes it, made durable and put in place.
bool writeFramed(tinygltf::Model& model, const std::string& path, bool ours) {
    try {
        if (ours) {
            writeGltfFile(model, path.c_str(), GltfLayout::kBinary);
            return true;
        }
        RsReplacingFileOutStream file(path.c_str());
        ToStream buffer(file);
        std::ostream stream(&buffer);
        tinygltf::TinyGLTF writer;
        if (!writer.WriteGltfSceneToStream(&model, stream, false, true)) {
            return false;
        }
        file.commit();
        return true;
    } catch (const RsString&) {
        return false;
    }
}

// In a fresh process (this executable again), as a user runs dff2gltf: the resident size
// the conversion adds at its worst; "convert", "separate", or the framing "tinygltf" or
// "ours".
int runPeakChild(const std::string& what, const char* dff, const char* folder) {
    if (what == "convert" || what == "separate") {
        return printPeakOf(
            [&] { return convert(dff, folder, what == "separate") == kDff2gltfSuccess; });
    }
    return printPeakOf([&] {
        const std::unique_ptr<ClumpGltf> asset = assetOf(dff);
        return writeFramed(asset->model(), std::string(folder) + "/framed.glb", what == "ours");
    });
}

const ConvertedModel& model() {
    static const ConvertedModel converted;
    return converted;
}

void BM_GltfOfReferenceModel(benchmark::State& state) {
    const bool separate = state.range(0) == 1;
    state.SetLabel(separate ? "separate" : "glb");
    const ConvertedModel& reference = model();
    const uint64_t peak = peakOfChild(
        {separate ? "separate" : "convert", reference.dff.dffPath, reference.dff.folder});
    if (peak == 0) {
        state.SkipWithError("the peak memory could not be measured");
        return;
    }
    const uint64_t written = separate ? fileSize(reference.gltfPath) + fileSize(reference.binPath)
                                      : fileSize(reference.glbPath);
    const std::vector<char> floorBytes(written, 'g');
    double infoSeconds = 0;
    double gltfSeconds = 0;
    double floorSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (runDffinfo({"--check", reference.dff.dffPath}, nowhere(), nowhere(), false) != 0) {
            state.SkipWithError("dffinfo failed");
            return;
        }
        const auto read = Clock::now();
        if (convert(reference.dff.dffPath, reference.dff.folder, separate) != kDff2gltfSuccess) {
            state.SkipWithError("dff2gltf failed");
            return;
        }
        const auto converted = Clock::now();
        if (!writeDurably(reference.floorPath, floorBytes)) {
            state.SkipWithError("the floor's file could not be written");
            return;
        }
        const auto floored = Clock::now();
        infoSeconds += seconds(read - start);
        gltfSeconds += seconds(converted - read);
        floorSeconds += seconds(floored - converted);
        state.SetIterationTime(seconds(converted - read));
    }
    const auto iterations = static_cast<double>(state.iterations());
    const auto files = static_cast<double>(written);
    state.counters["dffinfo_ms"] = 1000 * infoSeconds / iterations;
    state.counters["gltf_ms"] = 1000 * gltfSeconds / iterations;
    state.counters["write_floor_ms"] = 1000 * floorSeconds / iterations;
    state.counters["vs_floor"] = gltfSeconds / (infoSeconds + floorSeconds);
    state.counters["ratio_vs_dffinfo"] = gltfSeconds / infoSeconds;
    state.counters["ratio_vs_write_floor"] = gltfSeconds / floorSeconds;
    state.counters["dff_MB"] = static_cast<double>(fileSize(reference.dff.dffPath)) / 1e6;
    state.counters["files_MB"] = files / 1e6;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["peak_per_files"] = static_cast<double>(peak) / files;
}

BENCHMARK(BM_GltfOfReferenceModel)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

// The time of tinygltf's framing, for the ratio of ours.
double tinygltfSeconds = 0;

void BM_GlbFraming(benchmark::State& state) {
    const bool ours = state.range(0) == 1;
    state.SetLabel(ours ? "ours" : "tinygltf");
    const ConvertedModel& reference = model();
    const uint64_t peak =
        peakOfChild({ours ? "ours" : "tinygltf", reference.dff.dffPath, reference.dff.folder});
    const std::unique_ptr<ClumpGltf> asset = assetOf(reference.dff.dffPath);
    double total = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!writeFramed(asset->model(), reference.framedPath, ours)) {
            state.SkipWithError("the .glb could not be written");
            return;
        }
        total += seconds(Clock::now() - start);
        state.SetIterationTime(seconds(Clock::now() - start));
    }
    const double each = total / static_cast<double>(state.iterations());
    const auto glb = static_cast<double>(fileSize(reference.framedPath));
    state.counters["write_ms"] = 1000 * each;
    state.counters["peak_per_glb"] = static_cast<double>(peak) / glb;
    if (!ours) {
        tinygltfSeconds = each;
    } else if (tinygltfSeconds > 0) {
        state.counters["vs_tinygltf"] = each / tinygltfSeconds;
    }
}

BENCHMARK(BM_GlbFraming)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], kPeakChildFlag) == 0) {
        return runPeakChild(argv[2], argv[3], argv[4]);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
