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

TEST_F(ReplacingFile, CommitPutsTheWholeFileInPlace) {
    writeFile(target(), textBytes("old"));
    {
        RsReplacingFileOutStream out(target().c_str());
        out.write("new bytes", 9);
        // Until the commit the old file stands, and the new one waits beside it.
        EXPECT_EQ(readFile(target()), textBytes("old"));
        const std::vector<std::string> entries = folderEntries(dir.path());
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].rfind(".model.dff.", 0), 0u) << entries[0];
        EXPECT_EQ(entries[0].size(), std::string(".model.dff.").size() + 6);
        out.commit();
    }
    EXPECT_EQ(readFile(target()), textBytes("new bytes"));
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"model.dff"});
}

TEST_F(ReplacingFile, WithoutACommitNothingChanges) {
    {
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
    ASSERT_EQ(lstat(target().c_str(), &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(readFile(target()), textBytes("new"));
}

TEST_F(ReplacingFile, ANewFileGetsTheUsualPermissions) {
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
    const std::string missing = dir.file("missing/model.dff");
    EXPECT_THROWS_FAILURE(
        RsReplacingFileOutStream out(missing.c_str()),
        "failed to open file " + missing + " for binary writing (No such file or directory)");

    // A folder at the target: the file is written, but cannot take its place.
    makeFolder(target());
    {
        RsReplacingFileOutStream out(target().c_str());
        out.write("bytes", 5);
#ifdef _WIN32
        const char* reason = " (Permission denied)";
#else
        const char* reason = " (Is a directory)";
#endif
        EXPECT_THROWS_FAILURE(out.commit(),
                              "failed to rename the written file to " + target() + reason);
    }
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"model.dff"});
}

}  // namespace
