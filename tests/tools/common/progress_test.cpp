// The line of progress of a long run, as a terminal shows it: the built programs run on a
// pseudo-terminal, with an input that holds the run back long enough (a FIFO fed only after
// more than a second).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "fixtures/model_file_builder.h"
#include "tests/support/test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

struct TerminalRun {
    std::string screen;  // all the terminal was sent
    int status = -1;
};

// Runs `arguments` in `folder` with a terminal as standard output and error (standard error
// sent to `errorFile` instead when one is given), and writes `fed` into the FIFO `fifo` once
// `delay` has passed.
TerminalRun runOnTerminal(const std::string& folder, const std::vector<std::string>& arguments,
                          const std::string& fifo, const Bytes& fed,
                          std::chrono::milliseconds delay, const std::string& errorFile = "") {
    struct winsize size = {};
    size.ws_col = 200;
    size.ws_row = 50;
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, &size);
    if (child == 0) {
        if (chdir(folder.c_str()) != 0) {
            _exit(126);
        }
        if (!errorFile.empty()) {
            const int file = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(file, 2);
        }
        std::vector<char*> argv;
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    TerminalRun run;
    if (child < 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return run;
    }
    const Clock::time_point started = Clock::now();
    bool fedYet = false;
    for (;;) {
        if (!fedYet && Clock::now() - started >= delay) {
            const int writer = open((folder + "/" + fifo).c_str(), O_WRONLY);
            EXPECT_EQ(write(writer, fed.data(), fed.size()), static_cast<ssize_t>(fed.size()));
            close(writer);
            fedYet = true;
        }
        struct pollfd wait = {terminal, POLLIN, 0};
        if (poll(&wait, 1, 50) <= 0) {
            continue;
        }
        char bytes[4096];
        const ssize_t got = read(terminal, bytes, sizeof bytes);
        if (got <= 0) {
            break;  // the program has ended: the terminal is closed (EIO)
        }
        run.screen.append(bytes, static_cast<size_t>(got));
    }
    close(terminal);
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class Progress : public testing::Test {
  protected:
    void SetUp() override {
        writeFile(dir.file("a.mdl"), model("tree"));
        ASSERT_EQ(mkfifo(dir.file("slow.mdl").c_str(), 0666), 0);
        writeFile(dir.file("c.mdl"), model("rock"));
    }

    static Bytes model(const std::string& name) {
        return fixture::buildModelFile(fixture::triangleModels({name})).compressed();
    }

    TerminalRun convert(const std::vector<std::string>& options, const std::string& errors = "") {
        std::vector<std::string> arguments = {MDL2DFF_PATH};
        arguments.insert(arguments.end(), options.begin(), options.end());
        for (const char* file : {"a.mdl", "slow.mdl", "c.mdl"}) {
            arguments.push_back(file);
        }
        return runOnTerminal(dir.path(), arguments, "slow.mdl", model("bush"),
                             std::chrono::milliseconds(1300), errors);
    }

    TempDir dir;
};

TEST_F(Progress, ShowsOneLineOnceARunHasGoneOnForASecondAndClearsIt) {
    const TerminalRun run = convert({"-o", "out"});
    EXPECT_EQ(run.status, 0) << run.screen;
    // Drawn only for the file that comes after the second, over the line it takes.
    const std::string line = "mdl2dff: [2/3] c.mdl";
    EXPECT_NE(run.screen.find("\r" + line), std::string::npos) << run.screen;
    EXPECT_EQ(run.screen.find("[0/3]"), std::string::npos) << "not within the first second";
    EXPECT_EQ(run.screen.find("[1/3]"), std::string::npos) << "not within the first second";
    // The paths pass it, and it is gone before the counts.
    const std::string cleared = "\r" + std::string(line.size(), ' ') + "\r";
    const size_t last = run.screen.rfind(line);
    const size_t gone = run.screen.find(cleared, last);
    ASSERT_NE(gone, std::string::npos) << run.screen;
    EXPECT_EQ(run.screen.substr(gone + cleared.size()),
              "mdl2dff: 3 files, 3 models written, 0 files failed\r\n");
    EXPECT_NE(run.screen.find(cleared + "out/rock.dff\r\n" + "\r" + line), std::string::npos)
        << "a line of the run goes above it, and it comes back below";
}

TEST_F(Progress, IsNeverShownWhenQuietOrWhenStandardErrorIsNoTerminal) {
    const TerminalRun quiet = convert({"-q", "-o", "out"});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.screen, "");

    const TerminalRun filed = convert({"-o", "out"}, dir.file("errors.txt"));
    EXPECT_EQ(filed.status, 0);
    EXPECT_EQ(filed.screen, "out/tree.dff\r\nout/bush.dff\r\nout/rock.dff\r\n");
    const Bytes errors = readFile(dir.file("errors.txt"));
    EXPECT_EQ(std::string(errors.begin(), errors.end()),
              "mdl2dff: 3 files, 3 models written, 0 files failed\n");
}

}  // namespace
