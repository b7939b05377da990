// mdl2dff on many files at once: folders, -r, models that replace those of another file of
// the run, and the line that ends a run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "fixtures/model_file_builder.h"
#include "tests/support/test_support.h"
#include "tests/tools/common/command_runs.h"
#include "tools/mdl2dff/mdl2dff_command.h"

namespace {

class Mdl2dffBatch : public testing::Test {
  protected:
    // A model file of the given models, by name, at `file` below the test's folder.
    std::string modelFile(const std::string& file, const std::vector<std::string>& names) {
        std::string path = dir.file(file);
        writeFile(path, fixture::buildModelFile(fixture::triangleModels(names)).compressed());
        return path;
    }
    CommandOutcome run(const std::vector<std::string>& arguments) {
        // With this, arguments such as "models" and "out" count from the test's folder, and the
        // expected messages can hold short relative paths.
        CurrentFolder here(dir.path());
        return runCaptured(runMdl2dff, arguments);
    }

    TempDir dir;
};

// models/          A.MDL (one), b.mdl (two), c.Mdl (three), notes.txt, fifo.mdl (a FIFO),
//   linked -> sub  a link to a folder
//   sub/           d.mdl (four), notes.mdl.txt
//     deeper/      e.mdl (five)
//   zz/            (empty)
class Mdl2dffFolders : public Mdl2dffBatch {
  protected:
    void SetUp() override {
        // Parents stand before their subfolders, so each folder is made inside one that exists.
        for (const char* folder : {"models", "models/sub", "models/sub/deeper", "models/zz"}) {
            makeFolder(dir.file(folder));
        }
        modelFile("models/b.mdl", {"two"});
        modelFile("models/A.MDL", {"one"});
        modelFile("models/c.Mdl", {"three"});
        modelFile("models/sub/d.mdl", {"four"});
        modelFile("models/sub/deeper/e.mdl", {"five"});
        writeFile(dir.file("models/notes.txt"), textBytes("not a model"));
        // Has .mdl inside its name but not at the end, so it must not be taken for a model file.
        writeFile(dir.file("models/sub/notes.mdl.txt"), textBytes("not a model"));
        // Opening a FIFO to read waits for a writer, and none ever comes here. A run that did not
        // skip it would hang.
        ASSERT_EQ(mkfifo(dir.file("models/fifo.mdl").c_str(), 0666), 0);
        // The target is relative to the link's own folder, so it means models/sub.
        ASSERT_EQ(symlink("sub", dir.file("models/linked").c_str()), 0);
    }
};

TEST_F(Mdl2dffFolders, AFolderGivesItsModelFilesInNameOrder) {
    const CommandOutcome result = run({"-o", "out", "models"});
    EXPECT_EQ(result.status, kMdl2dffSuccess);
    // Files are taken by name, whatever the case of their ending, and not in the order SetUp wrote
    // them, where b.mdl came first. Without -r nothing of models/sub appears.
    EXPECT_EQ(result.out, "out/one.dff\nout/two.dff\nout/three.dff\n");
    // The skipped FIFO is not counted among the files and does not make the run fail.
    EXPECT_EQ(result.err,
              "mdl2dff: models/fifo.mdl: warning: not a regular file, skipped\n"
              "mdl2dff: 3 files, 3 models written, 0 files failed\n");
    EXPECT_EQ(folderEntries(dir.file("out")),
              (std::vector<std::string>{"one.dff", "three.dff", "two.dff"}));
}

TEST_F(Mdl2dffFolders, RecursiveGivesTheSubfoldersTheirOwnOutputFolders) {
    const CommandOutcome result = run({"-r", "--output=out", "models/"});
    EXPECT_EQ(result.status, kMdl2dffSuccess) << result.err;
    // The path below the named folder is repeated under the output folder, but "models" itself is
    // not: models/sub/deeper/e.mdl goes to out/sub/deeper.
    EXPECT_EQ(result.out,
              "out/one.dff\nout/two.dff\nout/three.dff\nout/sub/four.dff\n"
              "out/sub/deeper/five.dff\n");
    EXPECT_EQ(result.err,
              "mdl2dff: models/fifo.mdl: warning: not a regular file, skipped\n"
              "mdl2dff: models/linked: warning: a link to a folder, not followed\n"
              "mdl2dff: 5 files, 5 models written, 0 files failed\n");
    EXPECT_TRUE(fileExists(dir.file("out/sub/deeper/five.dff")));
    // Following the link would convert the models of sub a second time.
    EXPECT_FALSE(fileExists(dir.file("out/linked"))) << "no folder for the link";
    EXPECT_FALSE(fileExists(dir.file("out/zz"))) << "no folder without models";
}

TEST_F(Mdl2dffFolders, AFolderWithoutModelFilesIsWarnedAbout) {
    const CommandOutcome empty = run({"-o", "out", "models/zz"});
    EXPECT_EQ(empty.status, kMdl2dffSuccess);
    EXPECT_EQ(empty.err,
              "mdl2dff: models/zz: warning: no .mdl file in this folder\n"
              "mdl2dff: 0 files, 0 models written, 0 files failed\n");

    // -q drops the closing line but keeps warnings, so empty text here means that there was
    // nothing to warn about.
    const CommandOutcome nested = run({"-q", "-o", "out", "models/sub"});
    EXPECT_EQ(nested.err, "") << "the folder has a model file";
    // With d.mdl gone, only deeper/e.mdl is left below this folder, which brings the hint about
    // -r. The steps depend on this order.
    unlink(dir.file("models/sub/d.mdl").c_str());
    const CommandOutcome onlyBelow = run({"-q", "-o", "out", "models/sub"});
    EXPECT_EQ(onlyBelow.err,
              "mdl2dff: models/sub: warning: no .mdl file in this folder; -r also converts "
              "those of its subfolders\n");
    EXPECT_EQ(run({"-q", "-r", "-o", "out", "models/sub"}).err, "");
}

TEST_F(Mdl2dffBatch, AModelReplacingOneOfAnEarlierFileIsWarnedAbout) {
    modelFile("a.mdl", {"body", "arm", "a/b"});
    modelFile("b.mdl", {"body", "leg", "a\\b", "body"});
    const CommandOutcome result = run({"-o", "out", "a.mdl", "b.mdl"});
    EXPECT_EQ(result.status, kMdl2dffSuccess);
    EXPECT_EQ(result.err,
              "mdl2dff: b.mdl: warning: model \"body\" replaces the one of a.mdl in "
              "out/body.dff\n"
              "mdl2dff: b.mdl: warning: model \"a\\b\" replaces \"a/b\" of a.mdl in out/a_b.dff\n"
              "mdl2dff: b.mdl: warning: 2 models are named \"body\"; body.dff holds the last\n"
              "mdl2dff: 2 files, 7 models written to 4 files (3 replaced by a later model of the "
              "same name), 0 files failed\n");

    // The same file twice replaces its own models of the first time.
    const CommandOutcome twice = run({"-q", "-o", "out", "a.mdl", "a.mdl"});
    EXPECT_NE(twice.err.find("mdl2dff: a.mdl: warning: model \"arm\" replaces the one of a.mdl"),
              std::string::npos)
        << twice.err;
}

TEST_F(Mdl2dffBatch, TheLastLineCountsFilesModelsAndFailures) {
    modelFile("a.mdl", {"one", "two"});
    writeFile(dir.file("broken.mdl"), textBytes("QMDL"));
    // Both bad files are counted, as files and as failures, so the run does not stop at the first
    // one. The two models come from a.mdl.
    const CommandOutcome result = run({"-o", "out", "a.mdl", "broken.mdl", "missing.mdl"});
    EXPECT_EQ(result.status, kMdl2dffFailure);
    const std::string last = "mdl2dff: 3 files, 2 models written, 2 files failed\n";
    // Without this check a shorter text would make the subtraction below wrap round, and substr
    // would throw.
    ASSERT_GE(result.err.size(), last.size());
    EXPECT_EQ(result.err.substr(result.err.size() - last.size()), last) << result.err;
    EXPECT_EQ(run({"--quiet", "-o", "out", "a.mdl"}).err, "") << "--quiet leaves it out";
}

}  // namespace
