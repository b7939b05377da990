// Reading sections back, against two references timed in the same run: copying the same bytes
// (the floor: a reader that only moves blocks) and writing the same section (its peer).
//
//   x_copy   read time / copy time
//   x_write  read time / write time
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "rw/geometry_section.h"
#include "rw/section_in_stream.h"
#include "stream/buffer_stream.h"

namespace {

using Clock = std::chrono::steady_clock;

// A skinned geometry of `vertexCount` vertices with every per-vertex array.
RwGeometrySection makeGeometry(uint32_t vertexCount) {
    RwGeometrySection geometry;
    geometry.positions.allocate(vertexCount, nullptr);
    geometry.normals.allocate(vertexCount, nullptr);
    geometry.uvMap1.allocate(vertexCount, nullptr);
    geometry.prelitColours.allocate(vertexCount, nullptr);
    const uint32_t triangleCount = vertexCount / 3;
    geometry.triangles.allocate(triangleCount, nullptr);
    geometry.binMesh.allocate(1, nullptr);
    geometry.binMesh.at(0).allocate(triangleCount * 3, nullptr);
    for (uint32_t i = 0; i < triangleCount; ++i) {
        geometry.triangles.at(i) =
            MeshFace{static_cast<uint16_t>(3 * i + 1), static_cast<uint16_t>(3 * i), 0,
                     static_cast<uint16_t>(3 * i + 2)};
    }
    for (uint32_t i = 0; i < triangleCount * 3; ++i) {
        geometry.binMesh.at(0).at(i) = i;
    }
    geometry.materialList.allocate(1, nullptr);
    geometry.materialList.at(0).texture.emplace("texture");
    geometry.materialList.instances.allocate(1, nullptr);
    geometry.materialList.instances.at(0) = -1;
    RwSkinSection& skin = geometry.skin.emplace();
    skin.boneIndices.allocate(vertexCount, nullptr);
    skin.boneWeights.allocate(vertexCount, nullptr);
    skin.inverseBoneMatrices.allocate(64, nullptr);
    skin.complete();
    return geometry;
}

double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

void BM_ReadGeometry(benchmark::State& state) {
    RwGeometrySection source = makeGeometry(static_cast<uint32_t>(state.range(0)));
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

        readTime += seconds(start, read);
        copyTime += seconds(read, copied);
        writeTime += seconds(copied, written);
        state.SetIterationTime(seconds(start, read));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * size);
    state.counters["x_copy"] = readTime / copyTime;
    state.counters["x_write"] = readTime / writeTime;
}
BENCHMARK(BM_ReadGeometry)->Arg(1000)->Arg(60000)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
