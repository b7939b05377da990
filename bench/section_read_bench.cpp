// Reading sections back, against two references timed in the same run: copying the same bytes
// (the floor: a reader that only moves blocks) and writing the same section (its peer).
//
//   x_copy   read time / copy time
//   x_write  read time / write time
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "fixtures/rw_sections.h"
#include "rw/geometry_section.h"
#include "rw/section_in_stream.h"
#include "stream/buffer_stream.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

void BM_ReadGeometry(benchmark::State& state) {
    // Every per-vertex array filled, every plug-in present.
    RwGeometrySection source = fixture::fullGeometry(static_cast<uint32_t>(state.range(0)));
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
