// Output files that appear whole or not at all, and never through a link.
#include "stream/replacing_file_out_stream.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <process.h>
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "stream/file_system.h"
#include "stream/input_file.h"
#include "stream/replacing_file_batch.h"
#include "stream/run_inputs.h"
#include "tests/support/test_support.h"

namespace {

class ReplacingFile : public testing::Test {
  protected:
    std::string target() const { return dir.file("model.dff"); }
    TempDir dir;
};

// The temporary files of every kind the platform makes: unnamed (Linux) and named.
class Temporaries : public testing::TestWithParam<bool> {
  protected:
    // The switch is static and outlives the test, so the destructor sets it to false for whichever
    // tests run next in the process.
    Temporaries() { RsReplacingFileOutStream::useNamedTemporaries(named()); }
    ~Temporaries() override { RsReplacingFileOutStream::useNamedTemporaries(false); }
    bool named() const { return GetParam(); }
    std::string target() const { return dir.file("model.dff"); }
    TempDir dir;
};

TEST_P(Temporaries, CommitPutsTheWholeFileInPlace) {
    // The first pass finds no target. The second writes "old" over the file the first one
    // committed, so one run covers both creating and replacing.
    for (const bool replacing : {false, true}) {
        if (replacing) {
            writeFile(target(), textBytes("old"));
        }
        {
            RsReplacingFileOutStream out(target().c_str());
            out.write("new bytes", 9);
            // Until the commit the old file stands, and the new one waits beside it.
            const std::vector<std::string> entries = folderEntries(dir.path());
#ifdef _WIN32
            // On Windows the temporary file has a name whatever the parameter says, so both runs
            // take the named branch below.
            const bool unnamed = false;
#else
            const bool unnamed = !named();
#endif
            if (unnamed) {
                EXPECT_EQ(entries.size(), replacing ? 1u : 0u) << "nothing to see";
            } else {
                ASSERT_EQ(entries.size(), replacing ? 2u : 1u);
                // Index 0 counts on the temporary file being listed ahead of model.dff, as '.'
                // sorts before 'm'. Its name is the target's between dots plus six more
                // characters: 11 + 6 = 17.
                EXPECT_EQ(entries[0].rfind(".model.dff.", 0), 0u) << entries[0];
                EXPECT_EQ(entries[0].size(), std::string(".model.dff.").size() + 6);
            }
            if (replacing) {
                EXPECT_EQ(readFile(target()), textBytes("old"));
            }
            // The commit is inside the scope, so the checks below run once the stream is destroyed
            // and also show that its destructor keeps a committed file.
            out.commit();
        }
        EXPECT_EQ(readFile(target()), textBytes("new bytes"));
        EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"model.dff"});
    }
}

// A path far past the 260 characters of Windows' old limit (where the file operations take
// Windows' \\?\ form): every step of a file's life, once more over a file there.
TEST_P(Temporaries, ALongPathTakesEveryStep) {
    std::string folder = dir.path();
    for (int depth = 0; depth < 6; ++depth) {
        folder += "/folder-of-the-game-models-folder-of-the-game-models";
    }
    ASSERT_GT(folder.size(), 320u);
    ASSERT_TRUE(fileSystem::makeFolders(folder.c_str())) << fileSystem::failureReason(errno);
    const std::string path = folder + "/model.dff";
    for (const char* bytes : {"first", "second!"}) {
        RsReplacingFileOutStream out(path.c_str());
        out.write(bytes, static_cast<uint32_t>(std::strlen(bytes)));
        out.commit();
    }
    fileSystem::FileStatus status;
    ASSERT_TRUE(fileSystem::status(path.c_str(), status));
    EXPECT_TRUE(status.regular());
    EXPECT_EQ(status.size, 7u);
    ASSERT_TRUE(fileSystem::linkStatus(folder.c_str(), status));
    EXPECT_EQ(status.kind, fileSystem::FileKind::kFolder);
    std::vector<std::string> names;
    ASSERT_TRUE(fileSystem::listFolder(folder.c_str(), names));
    EXPECT_EQ(names, std::vector<std::string>{"model.dff"});
    fileSystem::FileIdentity identity;
    EXPECT_TRUE(fileSystem::identity(path.c_str(), true, identity));
    {
        RsInputFile read(path.c_str());
        EXPECT_EQ(readAll(read), textBytes("second!"));
    }
    EXPECT_TRUE(fileSystem::remove(path.c_str()));
    EXPECT_FALSE(fileSystem::status(path.c_str(), status));
}

TEST_P(Temporaries, WithoutACommitNothingChanges) {
    {
        // The stream leaves its scope without a commit, so its destructor has to drop what was
        // written: here with no target, further down with an old one.
        RsReplacingFileOutStream out(target().c_str());
        out.write("never", 5);
    }
    EXPECT_TRUE(folderEntries(dir.path()).empty());

    writeFile(target(), textBytes("old"));
    {
        RsReplacingFileOutStream out(target().c_str());
        out.write("never", 5);
    }
    EXPECT_EQ(readFile(target()), textBytes("old"));
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"model.dff"});
}

INSTANTIATE_TEST_SUITE_P(Kinds, Temporaries, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& kind) {
                             return kind.param ? "Named" : "Unnamed";
                         });

TEST_F(ReplacingFile, AnInputOfTheRunIsNotReplacedWhileTheRunLasts) {
    writeFile(target(), textBytes("input"));
    const std::string refusal = target() + " is an input of this run; not replaced";
    {
        RsRunInputs run;
        run.add(target().c_str());
        EXPECT_THROWS_MESSAGE(RsReplacingFileOutStream out(target().c_str()), refusal);
        {
            // A run inside it (one input of the program's) adds to it, and goes alone.
            RsRunInputs inner;
            inner.add(dir.file("missing.mdl").c_str());
        }
        EXPECT_THROWS_MESSAGE(
            RsReplacingFileOutStream out(target().c_str(), OutputPath::kNamedByUser), refusal);
        EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"model.dff"});
    }
    // Once the run is over, the file is a file like any other.
    RsReplacingFileOutStream out(target().c_str());
    out.write("new", 3);
    out.commit();
    EXPECT_EQ(readFile(target()), textBytes("new"));
}

#ifndef _WIN32
// A link at a name the program makes is replaced, not followed: the input it leads to is safe.
TEST_F(ReplacingFile, ALinkToAnInputIsReplacedByTheFileItsNameWants) {
    const std::string input = dir.file("input.mdl");
    writeFile(input, textBytes("input"));
    ASSERT_EQ(symlink(input.c_str(), target().c_str()), 0);
    RsRunInputs run;
    run.add(input.c_str());
    RsReplacingFileOutStream out(target().c_str());
    out.write("new", 3);
    out.commit();
    EXPECT_EQ(readFile(input), textBytes("input"));
    EXPECT_EQ(readFile(target()), textBytes("new"));
}

// Links that anyone may make and permission bits are POSIX matters.
TEST_F(ReplacingFile, ALinkAtTheTargetIsReplacedNotFollowed) {
    const std::string victim = dir.file("victim");
    writeFile(victim, textBytes("keep"));
    ASSERT_EQ(symlink(victim.c_str(), target().c_str()), 0);
    RsReplacingFileOutStream out(target().c_str());
    out.write("new", 3);
    out.commit();
    EXPECT_EQ(readFile(victim), textBytes("keep"));
    struct stat status;
    ASSERT_EQ(lstat(target().c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(readFile(target()), textBytes("new"));
}

TEST_F(ReplacingFile, ANewFileGetsTheUsualPermissions) {
    // The mask belongs to the whole process. At 022 the expected mode is 0666 less 022, which is
    // 0644. It is put back ahead of the assertions, since a failed ASSERT returns early.
    const mode_t saved = umask(022);
    {
        RsReplacingFileOutStream out(target().c_str());
        out.write("x", 1);
        out.commit();
    }
    umask(saved);
    struct stat status;
    ASSERT_EQ(stat(target().c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0644u) << "as any file the user makes, not private";
}
#endif

TEST_F(ReplacingFile, FailuresNameThePathAndTheReason) {
    // The folder "missing" is not made, so the constructor itself throws, before any write or
    // commit.
    const std::string missing = dir.file("missing/model.dff");
    EXPECT_THROWS_FAILURE(
        RsReplacingFileOutStream out(missing.c_str()),
        "failed to open file " + missing + " for binary writing (" + noSuchFolderReason() + ")");
}

struct OutputPathCase {
    const char* name;
    OutputPath kind;
};

// WithParamInterface adds the parameter to a fixture that already derives from testing::Test;
// TestWithParam would bring in a second Test base.
class FolderAtTheTarget : public ReplacingFile,
                          public testing::WithParamInterface<OutputPathCase> {};

// A folder at the target is left as it is, whoever named the path.
TEST_P(FolderAtTheTarget, IsLeftAsItIs) {
    makeFolder(target());
    EXPECT_THROWS_MESSAGE(RsReplacingFileOutStream out(target().c_str(), GetParam().kind),
                          target() + " exists and is not a regular file");
    // The refused stream may leave nothing beside the folder or inside it.
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"model.dff"});
    EXPECT_TRUE(folderEntries(target()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, FolderAtTheTarget,
    testing::Values(OutputPathCase{"MadeByTheProgram", OutputPath::kMadeByProgram},
                    OutputPathCase{"NamedByTheUser", OutputPath::kNamedByUser}),
    CaseName());

#ifdef _WIN32
// Windows has no signals to clean up after: a temporary file is hidden, and marked for
// deletion until it is renamed into place, so that it goes with its process however that
// ends (Ctrl-C, a crash, a closed console).
bool hidden(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_HIDDEN) != 0;
}

TEST_F(ReplacingFile, ATemporaryIsHiddenAndTheFileItBecomesIsNot) {
    writeFile(target(), textBytes("old"));
    RsReplacingFileOutStream out(target().c_str());
    out.write("new", 3);
    const std::vector<std::string> entries = folderEntries(dir.path());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(hidden(dir.file(entries[0]))) << entries[0];
    out.commit();
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"model.dff"});
    EXPECT_FALSE(hidden(target()));
    EXPECT_EQ(readFile(target()), textBytes("new"));
}

// Run by the test below in a process of its own, which ends with its files unnamed.
TEST(WindowsTemporaries, DISABLED_WrittenByAProcessThatEnds) {
    const char* folder = std::getenv("VORLEN_ENDING_FOLDER");
    if (folder == nullptr || *folder == '\0') {
        GTEST_SKIP() << "run by ATemporaryGoesWithTheProcessThatEnds";
    }
    // A batch waiting for the disk, and a file half written.
    RsReplacingFileBatch batch;
    const auto run = batch.newSequence();
    for (const char* name : {"a.dff", "b.dff"}) {
        auto file =
            std::make_unique<RsReplacingFileOutStream>((std::string(folder) + "/" + name).c_str());
        file->write("whole", 5);
        batch.add(run, std::move(file), [] {});
    }
    RsReplacingFileOutStream half((std::string(folder) + "/model.dff").c_str());
    half.write("half", 4);
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), 3);
}

TEST_F(ReplacingFile, ATemporaryGoesWithTheProcessThatEnds) {
    writeFile(target(), textBytes("an earlier run"));
    char self[MAX_PATH];
    ASSERT_NE(GetModuleFileNameA(nullptr, self, MAX_PATH), 0u);
    _putenv_s("VORLEN_ENDING_FOLDER", dir.path().c_str());
    const intptr_t status =
        _spawnl(_P_WAIT, self, "stream_tests",
                "--gtest_filter=WindowsTemporaries.DISABLED_WrittenByAProcessThatEnds",
                "--gtest_also_run_disabled_tests", nullptr);
    _putenv_s("VORLEN_ENDING_FOLDER", "");
    ASSERT_EQ(status, 3) << "the process did not end where the test ends it";
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"model.dff"});
    EXPECT_EQ(readFile(target()), textBytes("an earlier run"));
}
#endif

}  // namespace
