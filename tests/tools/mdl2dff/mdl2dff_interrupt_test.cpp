// mdl2dff ended by a signal while it writes a file: nothing of that file is left. The
// program stops itself once the file is written, before it is named (stop_at_sync.c), and
// the signal comes then.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "fixtures/model_file_builder.h"
#include "tests/support/test_support.h"

namespace {

struct SignalCase {
    std::string name;
    int signal;
};

class Mdl2dffEnded : public testing::TestWithParam<SignalCase> {};

TEST_P(Mdl2dffEnded, LeavesNoPartOfItsFile) {
    TempDir dir;
    const std::string in = dir.file("in.mdl");
    writeFile(in, fixture::buildModelFile(
                      fixture::singleMeshModel(fixture::gridMesh(fixture::format::kUv2, 100, 100),
                                               "large"))
                      .compressed());
    const std::string out = dir.file("out");
    makeFolder(out);
    writeFile(out + "/large.dff", textBytes("an earlier run"));
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setenv("LD_PRELOAD", STOP_AT_SYNC_PATH, 1);
        // The sanitizers' runtime would otherwise insist on coming first.
        setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
        execl(MDL2DFF_PATH, "mdl2dff", "-q", "-o", out.c_str(), in.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the program ended before it wrote its file";
    kill(child, GetParam().signal);
    kill(child, SIGCONT);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), GetParam().signal);
    EXPECT_EQ(folderEntries(out), std::vector<std::string>{"large.dff"});
    EXPECT_EQ(readFile(out + "/large.dff"), textBytes("an earlier run"));
}

INSTANTIATE_TEST_SUITE_P(Signals, Mdl2dffEnded,
                         testing::Values(SignalCase{"Killed", SIGKILL},
                                         SignalCase{"Interrupted", SIGINT},
                                         SignalCase{"Terminated", SIGTERM}),
                         CaseName());

}  // namespace
