// The programs ended by a signal in the middle of writing: nothing of what they were writing
// is left, and the files they were replacing are as they were. Each run stops itself at a
// point it always reaches (stop_writing.c): inside the call that made a temporary name, or
// at the wait for the disk once its files are written, and the signal comes then. Named
// temporary files are forced where the rows say so, as on a file system that makes no files
// without names: only the program's own clean-up removes them, so that these rows fail
// without it.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "fixtures/model_file_builder.h"
#include "tests/support/test_support.h"
#include "tests/tools/common/command_runs.h"

namespace {

// What earlier runs left in out/, which the runs replace; none of them is in place yet where
// the runs stop.
const char* const kEarlier[] = {"large.dff", "one.glb", "one.gltf", "one.bin", "one.png"};

enum class Temporaries { kNamed, kUnnamedWhereTheSystemCan };

struct StopCase {
    std::string name;
    std::vector<std::string> command;  // the program and its arguments, in the test's folder
    std::string stopAt;                // as STOP_WRITING_AT takes it
    Temporaries temporaries;
    int signal;
    // What a name that the program was making may leave: nothing, or with kill -9 the one
    // complete file between its hidden name and its own (the window the README names).
    std::string leftHidden;
};

void PrintTo(const StopCase& row, std::ostream* out) {
    *out << row.name;
}

class EndedWhileWriting : public testing::TestWithParam<StopCase> {
  protected:
    void SetUp() override {
        writeFile(dir.file("small.mdl"),
                  fixture::buildModelFile(fixture::triangleModels({"one", "two"})).compressed());
        writeFile(dir.file("large.mdl"),
                  fixture::buildModelFile(
                      fixture::singleMeshModel(fixture::gridMesh(fixture::format::kUv2, 100, 100),
                                               "large"))
                      .compressed());
        const CommandOutcome models =
            runScript(dir.path(), std::string(MDL2DFF_PATH) + " -q -o . small.mdl large.mdl");
        ASSERT_EQ(models.status, 0) << models.err;
        makeFolder(dir.file("out"));
        for (const char* earlier : kEarlier) {
            writeFile(dir.file("out/") + earlier, textBytes("an earlier run"));
        }
    }

    // The entries of out/ that are hidden: temporaries.
    std::vector<std::string> hidden() const {
        std::vector<std::string> names;
        for (const std::string& name : folderEntries(dir.file("out"))) {
            if (name[0] == '.') {
                names.push_back(name);
            }
        }
        return names;
    }

    TempDir dir;
};

TEST_P(EndedWhileWriting, LeavesNothingOfWhatItWrote) {
    const StopCase& row = GetParam();
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (chdir(dir.path().c_str()) != 0) {
            _exit(127);
        }
        setenv("LD_PRELOAD", STOP_WRITING_PATH, 1);
        // The sanitizers' runtime would otherwise insist on coming first.
        setenv("ASAN_OPTIONS", "verify_asan_link_order=0:detect_leaks=0", 1);
        setenv("STOP_WRITING_AT", row.stopAt.c_str(), 1);
        if (row.temporaries == Temporaries::kNamed) {
            setenv("STOP_WRITING_UNNAMED", "no", 1);
        }
        // SIGQUIT ends with a core, which would land in the folder.
        const struct rlimit noCore = {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        std::vector<char*> arguments;
        for (const std::string& argument : row.command) {
            arguments.push_back(const_cast<char*>(argument.c_str()));
        }
        arguments.push_back(nullptr);
        execv(arguments[0], arguments.data());
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the program ended before it reached " << row.stopAt;
    if (row.temporaries == Temporaries::kNamed) {
        EXPECT_FALSE(hidden().empty()) << "a named temporary file shows";
    }
    kill(child, row.signal);
    kill(child, SIGCONT);
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), row.signal) << "it ends as the signal ends it";

    const std::vector<std::string> left = hidden();
    if (row.leftHidden.empty()) {
        EXPECT_EQ(left, std::vector<std::string>{});
    } else {
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(left[0].rfind(row.leftHidden, 0), 0u) << left[0];
        EXPECT_EQ(readFile(dir.file("out/" + left[0])), readFile(dir.file("large.dff")))
            << "what kill -9 leaves there is a whole file";
    }
    for (const char* earlier : kEarlier) {
        EXPECT_EQ(readFile(dir.file("out/") + earlier), textBytes("an earlier run")) << earlier;
    }
}

const std::string kMdl2dff = MDL2DFF_PATH;
const std::string kDff2gltf = DFF2GLTF_PATH;

std::vector<StopCase> rows() {
    const std::vector<std::string> convert = {kMdl2dff, "-q",        "-o",
                                              "out",    "small.mdl", "large.mdl"};
    std::vector<StopCase> cases = {
        // Every signal that ends a program, at its first temporary file.
        {"Interrupted", convert, "name:1", Temporaries::kNamed, SIGINT, ""},
        {"Terminated", convert, "name:1", Temporaries::kNamed, SIGTERM, ""},
        {"HungUp", convert, "name:1", Temporaries::kNamed, SIGHUP, ""},
        {"Quit", convert, "name:1", Temporaries::kNamed, SIGQUIT, ""},
        {"PipeClosed", convert, "name:1", Temporaries::kNamed, SIGPIPE, ""},
        // A batch of files written whole, waiting for the disk.
        {"InterruptedBeforeTheBatchIsNamed", convert, "sync", Temporaries::kNamed, SIGINT, ""},
        {"KilledBeforeTheBatchIsNamed", convert, "sync", Temporaries::kUnnamedWhereTheSystemCan,
         SIGKILL, ""},
        // Without names the files replace large.dff through a hidden name of their own.
        {"InterruptedAtTheHiddenLink", convert, "name:1", Temporaries::kUnnamedWhereTheSystemCan,
         SIGINT, ""},
        {"KilledAtTheHiddenLink", convert, "name:1", Temporaries::kUnnamedWhereTheSystemCan,
         SIGKILL, ".large.dff."},
        // one.dff's temporary file, then its glTF file's.
        {"Mdl2dffGltf",
         {kMdl2dff, "--gltf", "-q", "-o", "out", "small.mdl"},
         "name:2",
         Temporaries::kNamed,
         SIGTERM,
         ""},
        {"Dff2gltfGlb",
         {kDff2gltf, "-q", "-o", "out", "one.dff"},
         "name:1",
         Temporaries::kNamed,
         SIGHUP,
         ""},
        {"Dff2gltfSeparateBuffer",
         {kDff2gltf, "--separate", "-q", "-o", "out", "one.dff"},
         "name:1",
         Temporaries::kNamed,
         SIGINT,
         ""},
        {"Dff2gltfSeparateJson",
         {kDff2gltf, "--separate", "-q", "-o", "out", "one.dff"},
         "name:2",
         Temporaries::kNamed,
         SIGTERM,
         ""},
    };
#ifdef DFFRENDER_PATH
    // The two models' temporary files, then the picture of the first once it is in place.
    cases.push_back({"Mdl2dffPreview",
                     {kMdl2dff, "--preview", "-q", "-o", "out", "small.mdl"},
                     "name:3",
                     Temporaries::kNamed,
                     SIGINT,
                     ""});
    cases.push_back({"DffrenderPicture",
                     {DFFRENDER_PATH, "one.dff", "-o", "out/one.png"},
                     "name:1",
                     Temporaries::kNamed,
                     SIGQUIT,
                     ""});
#endif
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Stops, EndedWhileWriting, testing::ValuesIn(rows()), CaseName());

}  // namespace
