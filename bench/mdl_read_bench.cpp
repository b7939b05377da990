// Reading a model file: a dense skinned model with two texture coordinate sets (16 meshes,
// 1,048,576 vertices, 60-byte records), measured against copying the same bytes once,
// which is the least any reader must do.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "fixtures/model_file_builder.h"
#include "mdl/qvr_model_list.h"
#include "stream/buffer_stream.h"

namespace {

// Each iteration times one parse and then one plain copy of the same bytes, so a change in the
// machine's load tends to hit both and disturbs their ratio less.
void BM_ReadDenseModel(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const Bytes bytes =
        fixture::buildModelFile(fixture::denseModel(16, fixture::format::kSkinnedUv2)).bytes;
    const auto size = static_cast<uint32_t>(bytes.size());
    BufferStream file(size);
    std::memcpy(file.getData(), bytes.data(), size);
    // Allocated and zero-filled here so that the timed copy pays for neither.
    std::vector<char> copy(size);

    double readSeconds = 0;
    double copySeconds = 0;
    uint64_t vertices = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        // All iterations share the stream, so each must rewind it before parsing.
        file.seek(0);
        QvrModelList list(file);
        auto model = list.nextModel();
        benchmark::DoNotOptimize(model.get());
        const auto read = Clock::now();
        std::memcpy(copy.data(), file.getData(), size);
        benchmark::ClobberMemory();
        const auto copied = Clock::now();

        const double seconds = std::chrono::duration<double>(read - start).count();
        state.SetIterationTime(seconds);
        readSeconds += seconds;
        copySeconds += std::chrono::duration<double>(copied - read).count();
        // Restarted each iteration, so the counter holds one model's vertices and not a sum over
        // iterations.
        vertices = 0;
        for (const QvrMeshEntry& entry : model->getMeshes()) {
            vertices += entry.mesh->vertexCount();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
    state.counters["vertices"] = static_cast<double>(vertices);
    // Both totals cover the same iterations, so the count cancels out: 30 ms against 10 ms gives
    // 3.
    state.counters["ratio_vs_copy"] = readSeconds / copySeconds;
}

// Manual time makes the report use the parse alone, leaving out the copy and the vertex count.
BENCHMARK(BM_ReadDenseModel)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
