// Output files that appear whole or not at all, and never through a link.
#include "stream/replacing_file_out_stream.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <string>
#include <vector>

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

#ifndef _WIN32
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
    // lstat looks at the name itself. stat would follow a link left standing and report the
    // regular file behind it.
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

}  // namespace
