// Names held for removal by a signal: held before the call that makes them returns, removed
// only while they are ours, and only by the process that made them. Each case runs in a
// child process, which the signal ends.
#include "stream/interrupt_removal.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_support.h"

namespace {

bool makeFile(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    return file != nullptr && std::fclose(file) == 0;
}

// Runs `body` in a child process; how it ended, as waitpid() tells.
int inChild(const std::function<void()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        // SIGQUIT ends with a core, which is no concern here.
        const struct rlimit noCore = {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        body();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

struct SignalCase {
    std::string name;
    int signal;
};

class SignalWhileMaking : public testing::TestWithParam<SignalCase> {};

TEST_P(SignalWhileMaking, RemovesTheNameJustMade) {
    TempDir dir;
    const std::string path = dir.file(".out.dff.abcdef");
    const int status = inChild([&] {
        InterruptRemoval removal;
        // The signal comes the moment the file exists, before the call returns.
        removal.make(path.c_str(), [&] {
            const bool made = makeFile(path);
            raise(GetParam().signal);
            return made;
        });
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), GetParam().signal);
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalWhileMaking,
                         testing::Values(SignalCase{"Interrupt", SIGINT},
                                         SignalCase{"Terminate", SIGTERM},
                                         SignalCase{"HangUp", SIGHUP}, SignalCase{"Quit", SIGQUIT},
                                         SignalCase{"BrokenPipe", SIGPIPE},
                                         SignalCase{"TimeLimit", SIGXCPU},
                                         SignalCase{"FileSizeLimit", SIGXFSZ}),
                         CaseName());

TEST(InterruptRemoval, AChildOfForkLeavesItsParentsNames) {
    TempDir dir;
    const std::string path = dir.file(".out.dff.abcdef");
    const int status = inChild([&] {
        InterruptRemoval removal;
        removal.make(path.c_str(), [&] { return makeFile(path); });
        const int child = inChild([] { raise(SIGTERM); });
        if (!WIFSIGNALED(child) || !fileExists(path)) {
            _exit(1);
        }
        // The parent's own signal still removes it.
        raise(SIGINT);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child removed its parent's file";
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{});
}

TEST(InterruptRemoval, ANameTakenAwayIsNoLongerRemoved) {
    TempDir dir;
    const std::string path = dir.file(".out.dff.abcdef");
    const std::string placed = dir.file("out.dff");
    const int status = inChild([&] {
        InterruptRemoval removal;
        removal.make(path.c_str(), [&] { return makeFile(path); });
        removal.drop([&] { return std::rename(path.c_str(), placed.c_str()) == 0; });
        // Whatever comes to the old name now is not ours.
        makeFile(path);
        raise(SIGTERM);
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(folderEntries(dir.path()), (std::vector<std::string>{".out.dff.abcdef", "out.dff"}));
}

TEST(InterruptRemoval, AThreadStartedThroughItNeverTakesTheSignalOfANameBeingMade) {
    TempDir dir;
    const std::string path = dir.file(".out.dff.abcdef");
    const int status = inChild([&] {
        // A helper thread that would take a signal sent to the process while the name
        // is being made, and end the process before the name is marked made.
        std::thread helper;
        InterruptRemoval::startThreads([&] {
            helper = std::thread([] {
                for (;;) {
                    pause();
                }
            });
        });
        InterruptRemoval removal;
        removal.make(path.c_str(), [&] {
            const bool made = makeFile(path);
            kill(getpid(), SIGTERM);
            // Time for another thread to take it, were any free to.
            usleep(100 * 1000);
            return made;
        });
        helper.detach();
        pause();
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGTERM);
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{});
}

}  // namespace
