// What the benchmarks share: their times in seconds, and folders of their own for the files
// they write.
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

inline double seconds(std::chrono::steady_clock::duration elapsed) {
    return std::chrono::duration<double>(elapsed).count();
}

// A new, empty folder $TMPDIR/PREFIX-XXXXXX (in /tmp without TMPDIR), made only for this
// process; the benchmark removes what it writes there. Aborts when none can be made.
inline std::string makeTempFolder(const char* prefix) {
    const char* base = std::getenv("TMPDIR");
    std::string path = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
    if (mkdtemp(path.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    return path;
}
