// Reading sections back, against two references timed in the same run: copying the same bytes
// (the floor: a reader that only moves blocks) and writing the same section (its peer).
//
//   x_copy   read time / copy time
//   x_write  read time / write time
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "bench/bench_support.h"
#include "fixtures/rw_sections.h"
#include "rw/geometry_section.h"
#include "rw/section_in_stream.h"
#include "stream/buffer_stream.h"

namespace {

using Clock = std::chrono::steady_clock;

// Every per-vertex array filled and every plug-in present, as the fixture makes them, with
// a model's share of triangles: one for every three vertices, in the triangle list and in
// the bin mesh, and a skeleton of 64 bones.
RwGeometrySection skinnedGeometry(uint32_t vertexCount) {
    RwGeometrySection geometry = fixture::fullGeometry(vertexCount);
    const uint32_t triangleCount = vertexCount / 3;
    geometry.triangles.allocate(triangleCount, nullptr);
    RsMaterialSplit<unsigned int>& split = geometry.binMesh.at(0);
    split.allocate(triangleCount * 3, nullptr);
    for (uint32_t i = 0; i < triangleCount; ++i) {
        geometry.triangles.at(i) =
            MeshFace{static_cast<uint16_t>(3 * i + 1), static_cast<uint16_t>(3 * i), 0,
                     static_cast<uint16_t>(3 * i + 2)};
    }
    for (uint32_t i = 0; i < triangleCount * 3; ++i) {
        split.at(i) = i;
    }
    DataArray<StaticVector<float, 16>>& bones = geometry.skin->inverseBoneMatrices;
    bones.allocate(64, nullptr);
    for (uint32_t i = 0; i < bones.getCount(); ++i) {
        for (float& value : bones.at(i).values) {
            value = static_cast<float>(i);
        }
    }
    return geometry;
}

void BM_ReadGeometry(benchmark::State& state) {
    RwGeometrySection source = skinnedGeometry(static_cast<uint32_t>(state.range(0)));
    const uint32_t size = static_cast<uint32_t>(source.getSize());
    BufferStream bytes(size);
    source.write(bytes);
    BufferStream copy(size);
    BufferStream rewritten(size);

    double readTime = 0;
    double copyTime = 0;
    double writeTime = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        bytes.seek(0);
        RwSectionInStream in(bytes);
        RwGeometrySection geometry;
        geometry.readHeader(in);
        geometry.readContent(in);
        benchmark::DoNotOptimize(geometry.positions.getData());
        const Clock::time_point read = Clock::now();

        std::memcpy(copy.getData(), bytes.getData(), size);
        benchmark::DoNotOptimize(copy.getData());
        benchmark::ClobberMemory();
        const Clock::time_point copied = Clock::now();

        rewritten.seek(0);
        source.write(rewritten);
        benchmark::ClobberMemory();
        const Clock::time_point written = Clock::now();

        readTime += seconds(read - start);
        copyTime += seconds(copied - read);
        writeTime += seconds(written - copied);
        state.SetIterationTime(seconds(read - start));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
    state.counters["x_copy"] = readTime / copyTime;
    state.counters["x_write"] = readTime / writeTime;
}
BENCHMARK(BM_ReadGeometry)->Arg(1000)->Arg(60000)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
