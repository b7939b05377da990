// What the fuzz targets share besides their input: a stream that only counts what is
// written, for the targets that check a writer's announced size, and the way a target stops
// on a finding.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/rs_stream.h"

// Counts what is written and keeps nothing.
class CountingOutStream : public RsOutStream {
  public:
    void write(const void*, uint32_t count) override { written += count; }
    uint64_t written = 0;
};

// Says what the target `target` found ("model fuzz: ...") and aborts, which libFuzzer takes
// for a crash: it keeps the input and stops.
[[noreturn]] inline void failFinding(const char* target, const char* what) {
    std::fprintf(stderr, "%s fuzz: %s\n", target, what);
    std::abort();
}
