// The deflate decoder against zlib on 64 MB of model-like data, and the memory it takes to
// open a compressed model file.
//
//   BM_InflateModelData   our inflate and zlib's uncompress of the same stream, timed in
//                         the same iterations: MB/s of both (of uncompressed output) and
//                         their ratio
//   BM_OpenCompressedFile peak heap while a QvrInStream opens the compressed file, against
//                         the compressed plus the uncompressed size
//
// Run a Release or RelWithDebInfo build; the machine's load moves both numbers, the ratio
// much less.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "fixtures/inflator_payloads.h"
#include "mdl/qvr_in_stream.h"
#include "stream/file_stream.h"
#include "stream/inflator.h"

// ---------------------------------------------------------------------------------------
// Heap accounting: every operator new of the process goes through here, so that the peak
// of live heap bytes over a stretch of code can be read.

namespace heap {

size_t live = 0;
size_t peak = 0;

// Each block carries its size in front, kept 16-byte aligned as operator new promises.
constexpr size_t kHeader = 16;

void* allocate(size_t size) noexcept {
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (block == nullptr) {
        return nullptr;
    }
    std::memcpy(block, &size, sizeof size);
    live += size;
    if (live > peak) {
        peak = live;
    }
    return block + kHeader;
}

// Out of line: inlined into operator delete, the compiler would take its free() for a
// mismatch with the operator new the pointer came from.
[[gnu::noinline]] void release(void* pointer) noexcept {
    if (pointer == nullptr) {
        return;
    }
    auto* block = static_cast<unsigned char*>(pointer) - kHeader;
    size_t size;
    std::memcpy(&size, block, sizeof size);
    live -= size;
    std::free(block);
}

}  // namespace heap

void* operator new(size_t size) {
    if (void* p = heap::allocate(size)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](size_t size) {
    return operator new(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return heap::allocate(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return heap::allocate(size);
}
void operator delete(void* p) noexcept {
    heap::release(p);
}
void operator delete[](void* p) noexcept {
    heap::release(p);
}
void operator delete(void* p, size_t) noexcept {
    heap::release(p);
}
void operator delete[](void* p, size_t) noexcept {
    heap::release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    heap::release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    heap::release(p);
}

namespace {

constexpr size_t kPayloadSize = 64u << 20;

struct Payload {
    std::vector<uint8_t> data;
    std::vector<uint8_t> zlib;  // header, deflate data, trailer
};

// Built once: the 64 MB of model-like data and zlib's default-level stream of it.
const Payload& payload() {
    static const Payload made = [] {
        Payload p;
        p.data = fixture::payload::modelLike(kPayloadSize);
        uLongf size = compressBound(static_cast<uLong>(p.data.size()));
        p.zlib.resize(size);
        if (compress2(p.zlib.data(), &size, p.data.data(), static_cast<uLong>(p.data.size()),
                      Z_DEFAULT_COMPRESSION) != Z_OK) {
            std::abort();
        }
        p.zlib.resize(size);
        return p;
    }();
    return made;
}

void BM_InflateModelData(benchmark::State& state) {
    const Payload& p = payload();
    const uint32_t deflateSize = static_cast<uint32_t>(p.zlib.size() - 2);
    std::vector<uint8_t> zlibOut(p.data.size());
    InflatorStream ours(static_cast<uint32_t>(p.data.size()));
    double oursSeconds = 0;
    double zlibSeconds = 0;

    for (auto _ : state) {
        // The decoder owns its input; the copy it gets is made outside the timing.
        std::unique_ptr<unsigned char[]> input(new unsigned char[deflateSize]);
        std::memcpy(input.get(), p.zlib.data() + 2, deflateSize);

        auto start = std::chrono::steady_clock::now();
        uLongf length = static_cast<uLongf>(zlibOut.size());
        int result =
            uncompress(zlibOut.data(), &length, p.zlib.data(), static_cast<uLong>(p.zlib.size()));
        auto middle = std::chrono::steady_clock::now();
        Inflator inflator(std::move(input), deflateSize);
        ours.seek(0);
        inflator.inflate(ours);
        auto end = std::chrono::steady_clock::now();

        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(ours.getData());
        zlibSeconds += seconds(middle - start);
        oursSeconds += seconds(end - middle);
        state.SetIterationTime(seconds(end - middle));
    }

    if (std::memcmp(ours.getData(), p.data.data(), p.data.size()) != 0 || zlibOut != p.data) {
        state.SkipWithError("decoded data differ from the payload");
        return;
    }
    const double megabytes = static_cast<double>(p.data.size()) * state.iterations() / 1e6;
    state.counters["vorlen_MBps"] = megabytes / oursSeconds;
    state.counters["zlib_MBps"] = megabytes / zlibSeconds;
    state.counters["ratio"] = zlibSeconds / oursSeconds;
    state.counters["compression"] =
        static_cast<double>(p.data.size()) / static_cast<double>(p.zlib.size());
    state.SetBytesProcessed(static_cast<int64_t>(p.data.size()) * state.iterations());
}
BENCHMARK(BM_InflateModelData)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

// A compressed model file of the payload in the system's temporary folder, removed at exit.
class CompressedFile {
  public:
    CompressedFile() {
        const char* base = std::getenv("TMPDIR");
        path = std::string(base && *base ? base : "/tmp") + "/vorlen-bench-XXXXXX";
        int descriptor = mkstemp(path.data());
        if (descriptor < 0) {
            std::abort();
        }
        const Payload& p = payload();
        const uint8_t header[8] = {'Z',
                                   'R',
                                   'V',
                                   'Q',
                                   static_cast<uint8_t>(p.data.size()),
                                   static_cast<uint8_t>(p.data.size() >> 8),
                                   static_cast<uint8_t>(p.data.size() >> 16),
                                   static_cast<uint8_t>(p.data.size() >> 24)};
        bool written =
            write(descriptor, header, sizeof header) == sizeof header &&
            write(descriptor, p.zlib.data(), p.zlib.size()) == static_cast<ssize_t>(p.zlib.size());
        close(descriptor);
        if (!written) {
            std::abort();
        }
        size = static_cast<uint32_t>(sizeof header + p.zlib.size());
    }
    ~CompressedFile() { std::remove(path.c_str()); }

    std::string path;
    uint32_t size;
};

void BM_OpenCompressedFile(benchmark::State& state) {
    static const CompressedFile file;
    const double uncompressed = static_cast<double>(payload().data.size());
    double peak = 0;
    for (auto _ : state) {
        size_t before = heap::live;
        heap::peak = heap::live;
        {
            RsFileInStream in(file.path.c_str());
            in.setSize(file.size);
            QvrInStream stream(in);
            benchmark::DoNotOptimize(stream.getSignature());
        }
        // The decoded buffer is taken zeroed from calloc, past operator new: the data fills
        // all of it, so it counts whole.
        peak = static_cast<double>(heap::peak - before) + uncompressed;
    }
    const double reference = file.size + uncompressed;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["compressed_plus_uncompressed_MB"] = reference / 1e6;
    state.counters["overhead_bytes"] = peak - reference;
}
BENCHMARK(BM_OpenCompressedFile)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
