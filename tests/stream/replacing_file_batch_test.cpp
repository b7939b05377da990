// Output files put in place together: in order, each whole or not at all, and a failure
// ending only its own sequence.
#include "stream/replacing_file_batch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

using Sequence = std::shared_ptr<RsReplacingFileBatch::Sequence>;

// Temporary files of both kinds: unnamed where the system makes them (Linux), and named.
class Batch : public testing::TestWithParam<bool> {
  protected:
    Batch() { RsReplacingFileOutStream::useNamedTemporaries(GetParam()); }
    ~Batch() override { RsReplacingFileOutStream::useNamedTemporaries(false); }

    // A complete file for `name` in the test's folder, holding `text`.
    std::unique_ptr<RsReplacingFileOutStream> written(const std::string& name,
                                                      const std::string& text) {
        auto file = std::make_unique<RsReplacingFileOutStream>(dir.file(name).c_str());
        file->write(text.data(), static_cast<uint32_t>(text.size()));
        return file;
    }
    // Adds the file, noting "placed NAME" once it is in place.
    void add(RsReplacingFileBatch& batch, const Sequence& sequence, const std::string& name,
             const std::string& text) {
        batch.add(sequence, written(name, text),
                  [this, name] { events.push_back("placed " + name); });
    }
    // The files that have their names, without the temporary ones.
    std::vector<std::string> named() const { return namedEntries(dir.path()); }

    TempDir dir;
    std::vector<std::string> events;
};

TEST_P(Batch, FilesWaitUnnamedAndArePutInPlaceInOrder) {
    writeFile(dir.file("b.dff"), textBytes("old b"));
    RsReplacingFileBatch batch;
    const Sequence run = batch.newSequence();
    add(batch, run, "a.dff", "first a");
    add(batch, run, "b.dff", "new b");
    batch.add(run, [this] { events.push_back("step"); });
    // A later file of the same name replaces the earlier one, as if each had been put in
    // place at its turn.
    add(batch, run, "a.dff", "second a");

    EXPECT_TRUE(events.empty()) << "nothing runs before its files are in place";
    EXPECT_EQ(named(), std::vector<std::string>{"b.dff"});
    EXPECT_EQ(readFile(dir.file("b.dff")), textBytes("old b"));

    batch.commit();
    EXPECT_TRUE(batch.empty());
    EXPECT_EQ(events,
              (std::vector<std::string>{"placed a.dff", "placed b.dff", "step", "placed a.dff"}));
    EXPECT_EQ(folderEntries(dir.path()), (std::vector<std::string>{"a.dff", "b.dff"}))
        << "no temporary file is left";
    EXPECT_EQ(readFile(dir.file("a.dff")), textBytes("second a"));
    EXPECT_EQ(readFile(dir.file("b.dff")), textBytes("new b"));
    EXPECT_EQ(run->takeFailure(), nullptr);
}

TEST_P(Batch, AStepWithNothingToWaitForRunsAtOnce) {
    RsReplacingFileBatch batch;
    const Sequence run = batch.newSequence();
    batch.add(run, [this] { events.push_back("step"); });
    EXPECT_EQ(events, std::vector<std::string>{"step"});
    EXPECT_TRUE(batch.empty());
}

// A batch bounded to 3 files or 10 bytes commits once either bound is reached.
struct BoundCase {
    std::string name;
    std::vector<std::string> texts;  // of the files added, one after another
    size_t placedAfterLast;
};

class BatchBounds : public testing::TestWithParam<BoundCase> {};

TEST_P(BatchBounds, AFullBatchCommitsByItself) {
    TempDir dir;
    RsReplacingFileBatch batch(3, 10);
    const Sequence run = batch.newSequence();
    size_t placed = 0;
    for (size_t i = 0; i < GetParam().texts.size(); ++i) {
        const std::string& text = GetParam().texts[i];
        auto file = std::make_unique<RsReplacingFileOutStream>(
            dir.file("f" + std::to_string(i) + ".dff").c_str());
        file->write(text.data(), static_cast<uint32_t>(text.size()));
        batch.add(run, std::move(file), [&placed] { ++placed; });
    }
    EXPECT_EQ(placed, GetParam().placedAfterLast);
    EXPECT_EQ(batch.empty(), GetParam().placedAfterLast != 0);
    batch.commit();
    EXPECT_EQ(placed, GetParam().texts.size());
}

INSTANTIATE_TEST_SUITE_P(Bounds, BatchBounds,
                         testing::Values(BoundCase{"BelowBoth", {"ab", "cd"}, 0},
                                         BoundCase{"ThreeFiles", {"a", "b", "c"}, 3},
                                         BoundCase{"TenBytes", {"abcdef", "ghij"}, 2}),
                         CaseName());

TEST_P(Batch, AFailureEndsItsOwnSequenceOnly) {
    writeFile(dir.file("two.dff"), textBytes("old two"));
    RsReplacingFileBatch batch;
    const Sequence failing = batch.newSequence();
    const Sequence other = batch.newSequence();
    add(batch, failing, "one.dff", "one");
    add(batch, other, "x.dff", "x");
    // A folder takes the name of the second file while it waits: it cannot be put in place.
    batch.add(failing, written("folder.dff", "never"), [] {});
    makeFolder(dir.file("folder.dff"));
    add(batch, failing, "two.dff", "new two");
    batch.add(failing, [this] { events.push_back("failing step"); });
    add(batch, other, "y.dff", "y");

    batch.commit();
    EXPECT_EQ(events, (std::vector<std::string>{"placed one.dff", "placed x.dff", "placed y.dff"}));
    EXPECT_EQ(readFile(dir.file("two.dff")), textBytes("old two")) << "the failure came before it";
    EXPECT_EQ(folderEntries(dir.path()),
              (std::vector<std::string>{"folder.dff", "one.dff", "two.dff", "x.dff", "y.dff"}));
    EXPECT_TRUE(failing->hasFailed());
    EXPECT_THROWS_MESSAGE(std::rethrow_exception(failing->takeFailure()),
                          dir.file("folder.dff") + " exists and is not a regular file");
    EXPECT_EQ(failing->takeFailure(), nullptr) << "taken once";
    EXPECT_FALSE(other->hasFailed());

    // A stopped sequence stays stopped: what it adds later is dropped.
    add(batch, failing, "late.dff", "late");
    batch.commit();
    EXPECT_FALSE(fileExists(dir.file("late.dff")));
}

TEST_P(Batch, AFailureOfWhatRunsAfterAFileStopsTheSequenceThere) {
    RsReplacingFileBatch batch;
    const Sequence run = batch.newSequence();
    std::vector<std::string> handed;
    run->failed([&](std::exception_ptr failure) {
        handed.push_back(thrownMessage([&] { std::rethrow_exception(failure); }));
    });
    batch.add(run, written("one.dff", "one"), [] { throwMessage(msg::kNullPointer); });
    add(batch, run, "two.dff", "two");
    batch.commit();
    EXPECT_EQ(handed, std::vector<std::string>{"null pointer exception"})
        << "a sequence with a handler hands its failure over as it happens";
    EXPECT_EQ(run->takeFailure(), nullptr);
    EXPECT_TRUE(fileExists(dir.file("one.dff"))) << "it was in place before the failure";
    EXPECT_FALSE(fileExists(dir.file("two.dff")));
}

TEST_P(Batch, AFileTheSequenceDoesWithoutFailsAloneAndTheSequenceGoesOn) {
    RsReplacingFileBatch batch;
    const Sequence run = batch.newSequence();
    add(batch, run, "a.dff", "a");
    batch.add(
        run, written("a.glb", "never"), [this] { events.push_back("placed a.glb"); },
        [this](std::exception_ptr failure) {
            events.push_back("failed: " + thrownMessage([&] { std::rethrow_exception(failure); }));
        });
    makeFolder(dir.file("a.glb"));
    add(batch, run, "b.dff", "b");
    batch.commit();
    EXPECT_EQ(events, (std::vector<std::string>{
                          "placed a.dff",
                          "failed: " + dir.file("a.glb") + " exists and is not a regular file",
                          "placed b.dff"}));
    EXPECT_FALSE(run->hasFailed());
    EXPECT_EQ(named(), (std::vector<std::string>{"a.dff", "a.glb", "b.dff"}));

    // A handler that throws ends the sequence after all.
    batch.add(
        run, written("c.glb", "never"), [] {}, [](std::exception_ptr) { throwEmptyMessage(); });
    makeFolder(dir.file("c.glb"));
    add(batch, run, "d.dff", "d");
    batch.commit();
    EXPECT_TRUE(run->hasFailed());
    EXPECT_FALSE(fileExists(dir.file("d.dff")));
}

TEST_P(Batch, ABatchLeftUncommittedLeavesEverythingAsItWas) {
    writeFile(dir.file("a.dff"), textBytes("old a"));
    {
        RsReplacingFileBatch batch;
        const Sequence run = batch.newSequence();
        add(batch, run, "a.dff", "new a");
        add(batch, run, "b.dff", "new b");
    }
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"a.dff"});
    EXPECT_EQ(readFile(dir.file("a.dff")), textBytes("old a"));
}

INSTANTIATE_TEST_SUITE_P(Kinds, Batch, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& kind) {
                             return kind.param ? "Named" : "Unnamed";
                         });

}  // namespace
