// What the benchmarks share: their times in seconds, folders of their own for the files
// they write, runs of the built programs as a user's shell starts them, and the peak memory
// of a program or of one of the benchmark's own calls.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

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

// The size of the file at PATH in bytes; 0 when there is none.
inline uint64_t fileSize(const std::string& path) {
    struct stat status;
    return stat(path.c_str(), &status) == 0 ? static_cast<uint64_t>(status.st_size) : 0;
}

// The floor of a program that reads a file: an open, one read of the whole file (`size`
// bytes) into a new buffer and a close, timed, in seconds. Aborts when the file cannot be
// read whole.
inline double timedWholeRead(const std::string& path, uint64_t size) {
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<char[]> buffer(new char[size]);
    const int descriptor = open(path.c_str(), O_RDONLY);
    uint64_t got = 0;
    for (ssize_t n = 1; descriptor >= 0 && got < size && n > 0; got += n > 0 ? n : 0) {
        n = read(descriptor, buffer.get() + got, size - got);
    }
    if (descriptor < 0 || close(descriptor) != 0 || got != size) {
        std::fprintf(stderr, "cannot read %s\n", path.c_str());
        std::abort();
    }
    benchmark::DoNotOptimize(buffer.get());
    return seconds(std::chrono::steady_clock::now() - start);
}

// One run of a program: its wall time from the spawn to the end of the wait.
struct ProgramRun {
    double seconds = 0;
};

// Runs ARGUMENTS[0] with ARGUMENTS (no shell, no search of PATH), standard output and
// error sent to /dev/null, and waits for it. Aborts when it cannot start or does not exit
// with 0: a benchmark of a failing program measures nothing.
inline ProgramRun runProgram(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (started != 0 || waitpid(child, &status, 0) != child) {
        std::fprintf(stderr, "cannot run %s\n", argv[0]);
        std::abort();
    }
    ProgramRun run;
    run.seconds = seconds(std::chrono::steady_clock::now() - start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", argv[0], status);
        std::abort();
    }
    return run;
}

#ifdef PEAK_LAUNCHER_PATH
// The largest resident size of a run of ARGUMENTS as runProgram() runs it, in bytes, taken
// by the small launcher of PEAK_LAUNCHER_PATH (bench/peak_launcher.c): the size this
// process would report for its child is at least its own. Aborts as runProgram() does.
inline uint64_t peakOf(const std::vector<std::string>& arguments) {
    std::vector<char*> argv = {const_cast<char*>(PEAK_LAUNCHER_PATH)};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    int channel[2];
    if (pipe(channel) != 0) {
        std::perror("pipe");
        std::abort();
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, channel[0]);
    pid_t child = 0;
    const int started = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(channel[1]);
    std::string reply;
    char buffer[64];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) {
        reply.append(buffer, static_cast<size_t>(got));
    }
    close(channel[0]);
    int status = 0;
    if (started != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0 || reply.empty()) {
        std::fprintf(stderr, "cannot measure %s\n", arguments[0].c_str());
        std::abort();
    }
    return std::strtoull(reply.c_str(), nullptr, 10) * 1024;  // kilobytes on Linux
}
#endif

// The memory of one of the benchmark's own calls, measured in a fresh process: this
// executable again, started with kPeakChildFlag. Its heap is fresh, as in the program a user
// runs, so nothing that this process freed earlier (the models built for the benchmark, the
// blocks of earlier iterations, which the allocator keeps) can hide the call's own
// allocations. The child takes its resident size before the call, resets the high-water
// mark to it (writing "5" to /proc/self/clear_refs), makes the call, and prints VmHWM minus
// that size: the memory the call itself made resident at its worst.
constexpr const char* kPeakChildFlag = "--vorlen-peak-child";

// A "Vm...:" line of /proc/self/status, in bytes; 0 when it is missing.
inline uint64_t statusBytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0) {
            return std::strtoull(line.c_str() + length, nullptr, 10) * 1024;
        }
    }
    return 0;
}

// In the child: makes `call`, which returns whether it succeeded, and prints its peak; the
// child's exit status.
template <typename Call>
int printPeakOf(Call call) {
    const uint64_t before = statusBytes("VmRSS:");
    {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";
    }
    if (!call()) {
        return 1;
    }
    std::printf("%llu\n", static_cast<unsigned long long>(statusBytes("VmHWM:") - before));
    return 0;
}

// In the benchmark: runs this executable with kPeakChildFlag and ARGUMENTS; the peak the
// child reports, or 0 when it failed.
inline uint64_t peakOfChild(const std::vector<std::string>& arguments) {
    std::vector<char*> argv = {const_cast<char*>("/proc/self/exe"),
                               const_cast<char*>(kPeakChildFlag)};
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    int channel[2];
    if (pipe(channel) != 0) {
        return 0;
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(channel[1], STDOUT_FILENO);
        close(channel[0]);
        close(channel[1]);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(channel[1]);
    std::string reply;
    char buffer[64];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) {
        reply.append(buffer, static_cast<size_t>(got));
    }
    close(channel[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return 0;
    }
    return std::strtoull(reply.c_str(), nullptr, 10);
}
