// mdl2dff and the disk: the files of a run wait to be put in place together, and none gets
// its name before its bytes are on the disk. The program runs with a shim preloaded
// (watch_syncs.c) that notes what it makes durable and what it names, or fails a sync.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures/model_file_builder.h"
#include "tests/support/test_support.h"
#include "tests/tools/common/command_runs.h"

namespace {

// "PREFIX0" ... "PREFIX(count - 1)".
std::vector<std::string> numbered(const std::string& prefix, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        names.push_back(prefix + std::to_string(i));
    }
    return names;
}

class Mdl2dffSyncs : public testing::Test {
  protected:
    void modelFile(const std::string& file, const std::vector<std::string>& names) {
        writeFile(dir.file(file),
                  fixture::buildModelFile(fixture::triangleModels(names)).compressed());
    }
    // mdl2dff -o out ARGUMENTS in the test's folder, with the shim and `settings`.
    CommandOutcome run(const std::string& settings, const std::string& arguments) {
        // The sanitizers' runtime would otherwise insist on coming first.
        return runScript(dir.path(), "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0 " +
                                         settings + " LD_PRELOAD=" WATCH_SYNCS_PATH " " +
                                         MDL2DFF_PATH " -o out " + arguments);
    }

    TempDir dir;
};

TEST_F(Mdl2dffSyncs, EveryFileIsOnTheDiskBeforeItHasItsName) {
    // More files than a batch holds, across inputs, some of them replacing earlier files.
    modelFile("many.mdl", numbered("m", 70));
    modelFile("few.mdl", {"m3", "few"});
    makeFolder(dir.file("out"));
    writeFile(dir.file("out/m1.dff"), textBytes("an earlier run"));

    const CommandOutcome result = run("WATCH_SYNCS_LOG=syncs.log", "-q many.mdl few.mdl");
    ASSERT_EQ(result.status, 0) << result.err;

    const Bytes logged = readFile(dir.file("syncs.log"));
    std::istringstream log(std::string(logged.begin(), logged.end()));
    // A file is durable once it was synced, or once all of its file system was: the batch
    // waits for the file system only when every file it names has been handed over whole.
    std::set<std::string> synced;
    std::set<std::string> syncedDevices;
    std::map<std::string, int> namings;  // real names, by how often they were given
    int fileSystemWaits = 0;
    std::string what, id, path;
    while (log >> what >> id) {
        if (what == "sync") {
            synced.insert(id);
            continue;
        }
        if (what == "syncfs") {
            syncedDevices.insert(id);
            ++fileSystemWaits;
            continue;
        }
        log >> path;
        const std::string name = path.substr(path.rfind('/') + 1);
        if (name[0] != '.') {
            const std::string device = id.substr(0, id.find(':'));
            EXPECT_TRUE(synced.count(id) == 1 || syncedDevices.count(device) == 1)
                << path << " was named before it was durable";
            ++namings[name];
        }
    }
    EXPECT_EQ(namings.size(), 71u);
#ifdef __linux__
    // 72 files in batches of at most 64, one input after the other: two waits, not 72.
    EXPECT_EQ(fileSystemWaits, 2) << "one wait for the disk per batch";
#endif
    EXPECT_EQ(namings["m3.dff"], 2) << "the later model replaces the earlier one";
}

// A run of two inputs whose files wait in batches, made durable in the order of the models,
// when the disk fails the given sync. out/c.dff is there from an earlier run.
struct FailedSyncCase {
    std::string name;
    std::vector<std::string> first;   // the models of first.mdl
    std::vector<std::string> second;  // those of second.mdl
    int failing;                      // which sync fails, counted from 1
    std::string written;              // standard output
    std::string failedFile;
    std::string failedTarget;
};

void PrintTo(const FailedSyncCase& row, std::ostream* out) {
    *out << row.name;
}

class Mdl2dffFailedSync : public testing::TestWithParam<FailedSyncCase> {};

TEST_P(Mdl2dffFailedSync, EndsItsInputAtThatFileAndTheOthersGoOn) {
    const FailedSyncCase& c = GetParam();
    TempDir dir;
    writeFile(dir.file("first.mdl"),
              fixture::buildModelFile(fixture::triangleModels(c.first)).compressed());
    writeFile(dir.file("second.mdl"),
              fixture::buildModelFile(fixture::triangleModels(c.second)).compressed());
    makeFolder(dir.file("out"));
    writeFile(dir.file("out/c.dff"), textBytes("an earlier run"));

    const CommandOutcome result = runScript(dir.path(),
                                            "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0 "
                                            "WATCH_SYNCS_FAIL=" +
                                                std::to_string(c.failing) +
                                                " LD_PRELOAD=" WATCH_SYNCS_PATH " " MDL2DFF_PATH
                                                " -o out first.mdl second.mdl");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, c.written);
    const std::string failure = "mdl2dff: " + c.failedFile + ": failed writing ";
    ASSERT_EQ(result.err.rfind(failure, 0), 0u) << result.err;
    const std::string cause = " Byte to file (out/" + c.failedTarget + ": Input/output error)\n";
    EXPECT_NE(result.err.find(cause), std::string::npos) << result.err;
    const long written = std::count(c.written.begin(), c.written.end(), '\n');
    EXPECT_NE(result.err.find("mdl2dff: 2 files, " + std::to_string(written) +
                              " models written, 1 file failed\n"),
              std::string::npos)
        << result.err;
    std::vector<std::string> expected = {"c.dff"};
    std::istringstream paths(c.written);
    for (std::string path; std::getline(paths, path);) {
        if (path != "out/c.dff") {
            expected.push_back(path.substr(4));
        }
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folderEntries(dir.file("out")), expected)
        << "the files after the failure of its input are not written, nor any temporary file";
    EXPECT_EQ(readFile(dir.file("out/c.dff")) == textBytes("an earlier run"),
              c.written.find("c.dff") == std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Syncs, Mdl2dffFailedSync,
    testing::Values(FailedSyncCase{"AFileInTheMiddle",
                                   {"a", "b", "c"},
                                   {"d"},
                                   2,
                                   "out/a.dff\nout/d.dff\n",
                                   "first.mdl",
                                   "b.dff"},
                    FailedSyncCase{"TheLastFile",
                                   {"a", "b", "c"},
                                   {"d"},
                                   4,
                                   "out/a.dff\nout/b.dff\nout/c.dff\n",
                                   "second.mdl",
                                   "d.dff"},
                    // The failure shows when the batch fills, while the input is still converted:
                    // its later models are never converted.
                    FailedSyncCase{"WhileItsInputRuns",
                                   numbered("m", 70),
                                   {"d"},
                                   2,
                                   "out/m0.dff\nout/d.dff\n",
                                   "first.mdl",
                                   "m1.dff"}),
    CaseName());

}  // namespace
