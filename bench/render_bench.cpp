// Drawing the reference model (fixtures/reference_model.h at size 10: 1,003,520 vertices,
// 40,960 triangles, 20 atomics on 301 frames) at 512 pixels, against reading its .dff with
// the section readers, which every picture of a file starts with.
//
//   BM_RenderReferenceModel   each iteration reads the file into a clump, then draws it with
//                             a renderer made before the loop, as a sheet draws its tiles.
//                             Counters: both times, their ratio, and the first picture of
//                             the process, which also makes the context and its shaders.
//
//   BM_WritePicture           the picture of the model at 1024 pixels written as a PNG file,
//                             as dffrender and mdl2dff --preview write theirs, against
//                             writing its raw pixels to a file: both times, their ratio
//                             (vs_raw) and the size of the PNG file.
//
// Goal: a picture takes at most 2 x the reading (ratio_vs_read at most 2). Run a Release or
// RelWithDebInfo build. The files go to $TMPDIR (default /tmp) and are removed at exit.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_support.h"
#include "bench/reference_dff.h"
#include "pictures/clump_file.h"
#include "pictures/png_file.h"
#include "render/clump_renderer.h"
#include "rw/clump_section.h"

namespace {

using Clock = std::chrono::steady_clock;

void read(const std::string& path, RwClumpSection& clump) {
    try {
        ClumpFile(path.c_str()).read(0, clump);
    } catch (const RsString& failure) {
        std::fprintf(stderr, "reading failed: %s\n", failure.text() ? failure.text() : "");
        std::abort();
    }
}

void BM_RenderReferenceModel(benchmark::State& state) {
    static const ReferenceDff model("vorlen-render");
    RenderOptions options;
    options.size = 512;

    // The first picture of a process: what dffrender pays for one file.
    const auto coldStart = Clock::now();
    ClumpRenderer renderer;
    {
        RwClumpSection clump;
        read(model.dffPath, clump);
        benchmark::DoNotOptimize(renderer.render(clump, options).pixels.data());
    }
    const double firstPicture = seconds(Clock::now() - coldStart);

    double readSeconds = 0;
    double renderSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        RwClumpSection clump;
        read(model.dffPath, clump);
        const auto read = Clock::now();
        const RgbaImage picture = renderer.render(clump, options);
        benchmark::DoNotOptimize(picture.pixels.data());
        const auto drawn = Clock::now();
        readSeconds += seconds(read - start);
        renderSeconds += seconds(drawn - read);
        state.SetIterationTime(seconds(drawn - read));
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["read_ms"] = 1000 * readSeconds / iterations;
    state.counters["render_ms"] = 1000 * renderSeconds / iterations;
    state.counters["ratio_vs_read"] = renderSeconds / readSeconds;
    state.counters["first_picture_ms"] = 1000 * firstPicture;
}

BENCHMARK(BM_RenderReferenceModel)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_WritePicture(benchmark::State& state) {
    static const ReferenceDff model("vorlen-render");
    RenderOptions options;
    options.size = 1024;
    RgbaImage picture;
    {
        ClumpRenderer renderer;
        RwClumpSection clump;
        read(model.dffPath, clump);
        picture = renderer.render(clump, options);
    }
    const std::string pngPath = model.folder + "/picture.png";
    const std::string rawPath = model.folder + "/picture.raw";
    const bool alpha = options.background.alpha == 0;

    double pngSeconds = 0;
    double rawSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        writePngFile(pngPath.c_str(), picture, alpha);
        const auto written = Clock::now();
        const int descriptor = open(rawPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const size_t bytes = picture.pixels.size() * sizeof picture.pixels[0];
        if (descriptor < 0 ||
            write(descriptor, picture.pixels.data(), bytes) != static_cast<ssize_t>(bytes) ||
            close(descriptor) != 0) {
            std::perror(rawPath.c_str());
            std::abort();
        }
        const auto raw = Clock::now();
        pngSeconds += seconds(written - start);
        rawSeconds += seconds(raw - written);
        state.SetIterationTime(seconds(written - start));
    }
    struct stat status {};
    stat(pngPath.c_str(), &status);
    std::remove(pngPath.c_str());
    std::remove(rawPath.c_str());
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["png_ms"] = 1000 * pngSeconds / iterations;
    state.counters["raw_ms"] = 1000 * rawSeconds / iterations;
    state.counters["vs_raw"] = pngSeconds / rawSeconds;
    state.counters["png_KB"] = static_cast<double>(status.st_size) / 1e3;
}

BENCHMARK(BM_WritePicture)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
