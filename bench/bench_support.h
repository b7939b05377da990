// What the benchmarks share: their times in seconds, folders of their own for the files
// they write, and runs of the built programs as a user's shell starts them.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// One run of a program: its wall time from the spawn to the end of the wait, and its
// largest resident size.
struct ProgramRun {
    double seconds = 0;
    uint64_t peakBytes = 0;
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
    struct rusage usage {};
    if (started != 0 || wait4(child, &status, 0, &usage) != child) {
        std::fprintf(stderr, "cannot run %s\n", argv[0]);
        std::abort();
    }
    ProgramRun run;
    run.seconds = seconds(std::chrono::steady_clock::now() - start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", argv[0], status);
        std::abort();
    }
    run.peakBytes = static_cast<uint64_t>(usage.ru_maxrss) * 1024;  // kilobytes on Linux
    return run;
}
