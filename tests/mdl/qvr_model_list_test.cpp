// The list of models of a file (QvrModelList).
#include "mdl/qvr_model_list.h"

#include <gtest/gtest.h>

#include "stream/file_stream.h"
#include "tests/mdl/model_reading.h"

namespace {

using fixture::ListEntryField;
using fixture::Model;
using fixture::ModelFile;
using fixture::node;

Model named(const std::string& name) {
    Model model;
    // getName() gives back the name of this one node, which is how the tests tell models apart.
    model.nodes = {node(name)};
    return model;
}

std::vector<std::string> modelNames(const Bytes& bytes) {
    std::vector<std::string> names;
    for (const auto& model : readModels(bytes)) {
        names.push_back(model->getName().text());
    }
    return names;
}

// The TEST_P cases run once for each form. The TEST cases that share this suite name have no
// parameter and pick the form themselves.
class ModelLists : public testing::TestWithParam<Form> {};

TEST_P(ModelLists, YieldTheModelsInChainOrder) {
    ModelFile file = fixture::buildModelFile({named("one"), named("two"), named("three")});
    const auto& models = file.models;
    EXPECT_EQ(modelNames(stored(file, GetParam())),
              (std::vector<std::string>{"one", "two", "three"}));

    // Chain order, not file order: head -> third -> first -> second.
    file.setU32(32, models[2].listEntry);
    file.setU32(models[2].listEntry + ListEntryField::kNext, models[0].listEntry);
    file.setU32(models[0].listEntry + ListEntryField::kNext, models[1].listEntry);
    // A link back to 32 ends the chain. It has to move to "two", which is now last, because
    // "three" held it before and now links to "one".
    file.setU32(models[1].listEntry + ListEntryField::kNext, 32);
    EXPECT_EQ(modelNames(stored(file, GetParam())),
              (std::vector<std::string>{"three", "one", "two"}));
}

// A compressed file's inflated data can go once no more models are read: a read after it
// fails as one past the end, and the list still knows how large the data was. A plain file
// is read where it lies and keeps reading.
TEST_P(ModelLists, ReadsAfterTheDataIsReleasedFailSafely) {
    ModelFile file = fixture::buildModelFile({named("one"), named("two")});
    RsMemoryInStream in(stored(file, GetParam()));
    QvrModelList list(in);
    EXPECT_EQ(list.modelAt(file.models[0].header)->getName(), RsString("one"));
    list.releaseData();
    // The size is that of the uncompressed data in both forms, also after the release.
    EXPECT_EQ(list.dataSize(), file.size());
    const uint32_t second = file.models[1].header;
    if (GetParam() == Form::kPlain) {
        EXPECT_EQ(list.modelAt(second)->getName(), RsString("two"));
    } else {
        // The released data counts as a stream of size 0, so the seek to the header fails before
        // anything is read.
        EXPECT_THROWS_MESSAGE(
            list.modelAt(second),
            "offset out of stream: no offset " + std::to_string(second) + " in stream of size 0");
    }
}

TEST_P(ModelLists, AreReadFromFilesOnDisk) {
    const Form form = GetParam();
    TempDir folder;
    ModelFile file = fixture::buildModelFile({named("disk"), named("copy")});
    const std::string path = folder.file(std::string(formName(form)) + ".mdl");
    writeFile(path, stored(file, form));
    RsFileInStream in(path.c_str());
    // The size must be that of the bytes on disk, which for the compressed form is not
    // file.size().
    in.setSize(static_cast<uint32_t>(stored(file, form).size()));
    QvrModelList list(in);
    auto first = list.nextModel();
    auto second = list.nextModel();
    ASSERT_TRUE(first && second);
    EXPECT_STREQ(first->getName().text(), "disk");
    EXPECT_STREQ(second->getName().text(), "copy");
    // Null marks the end of the list; it is not an error.
    EXPECT_EQ(list.nextModel(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Forms, ModelLists, testing::Values(Form::kPlain, Form::kCompressed),
                         formCaseName);

TEST(ModelLists, AHeadOfThirtyTwoHoldsNoModel) {
    ModelFile file = fixture::buildModelFile(std::vector<Model>{});
    ASSERT_EQ(file.size(), 36u) << "signature, 28 unused bytes and the head";
    RsMemoryInStream in(file.bytes);
    QvrModelList list(in);
    // The head holds 32, its own offset, so the walk ends before it reaches an entry.
    EXPECT_TRUE(list.modelOffsets().empty());
    EXPECT_EQ(list.nextModel(), nullptr);
    // Asking again after the end gives null again.
    EXPECT_EQ(list.nextModel(), nullptr);
}

struct ShortFileCase {
    const char* name;
    uint32_t size;
    const char* message;
};

class ShortModelList : public testing::TestWithParam<ShortFileCase> {};

TEST_P(ShortModelList, FailsAtTheHead) {
    const ShortFileCase& row = GetParam();
    const Bytes empty = fixture::buildModelFile(std::vector<Model>{}).bytes;
    // Takes the first row.size bytes of the 36-byte file without models, so each row ends at or
    // before the last byte of the head.
    EXPECT_EQ(readFailure(Bytes(empty.begin(), empty.begin() + row.size)), row.message);
}

// A file of 31 bytes fails in the seek to 32. With 32 bytes that seek lands on the very end, which
// is allowed, and the 4-byte read of the head fails instead, as it does with 3 of its bytes
// present. With 3 bytes in all, the signature cannot be read.
INSTANTIATE_TEST_SUITE_P(
    Cuts, ShortModelList,
    testing::Values(ShortFileCase{"BeforeTheHead", 31,
                                  "offset out of stream: no offset 32 in stream of size 31"},
                    ShortFileCase{"AtTheHead", 32, "failed reading 4 Byte from file"},
                    ShortFileCase{"InTheHead", 35, "failed reading 4 Byte from file"},
                    ShortFileCase{"InTheSignature", 3, "failed reading 4 Byte from file"}),
    CaseName());

TEST(ModelLists, ALinkToTheHeadEndsTheWalk) {
    ModelFile file = fixture::buildModelFile({named("one"), named("two"), named("three")});
    // The entries of "two" and "three" are still in the file, but no link leads to them any more.
    file.setU32(file.models[0].listEntry + ListEntryField::kNext, 32);
    EXPECT_EQ(modelNames(file.bytes), (std::vector<std::string>{"one"}));
}

TEST(ModelLists, AModelListedTwiceIsReadTwice) {
    ModelFile file = fixture::buildModelFile({named("one"), named("two")});
    // The second entry stays in the chain and only its model offset changes. Repeated models are
    // allowed; what may not repeat is an entry.
    file.setU32(file.models[1].listEntry + ListEntryField::kModelHeader, file.models[0].header);
    RsMemoryInStream in(file.bytes);
    QvrModelList list(in);
    // The offsets are known before any model is read, in list order and with the duplicate kept.
    EXPECT_EQ(list.modelOffsets(),
              (std::vector<uint32_t>{file.models[0].header, file.models[0].header}));
    EXPECT_EQ(modelNames(file.bytes), (std::vector<std::string>{"one", "one"}));
}

TEST(ModelLists, LinksThatNeverComeBackAreRefused) {
    ModelFile file = fixture::buildModelFile({named("one"), named("two"), named("three")});
    const auto& models = file.models;
    // The chain now runs one, two, three, two and never meets 32. The message names the entry
    // reached for the second time, here that of "two".
    file.setU32(models[2].listEntry + ListEntryField::kNext, models[1].listEntry);
    EXPECT_EQ(readFailure(file.bytes), "model list loops back to the entry at offset " +
                                           std::to_string(models[1].listEntry));
    // An entry that links to itself is the shortest loop. It comes before the one made above, so
    // the message names the first entry.
    file.setU32(models[0].listEntry + ListEntryField::kNext, models[0].listEntry);
    EXPECT_EQ(readFailure(file.bytes), "model list loops back to the entry at offset " +
                                           std::to_string(models[0].listEntry));
}

TEST(ModelLists, EntriesOutsideTheDataFail) {
    ModelFile file = fixture::buildModelFile({named("one")});
    const std::string size = std::to_string(file.size());
    ModelFile broken = file;
    // One past the size is refused by the seek itself.
    broken.setU32(32, file.size() + 1);
    EXPECT_EQ(readFailure(broken.bytes), "offset out of stream: no offset " +
                                             std::to_string(file.size() + 1) +
                                             " in stream of size " + size);
    // Here the seek succeeds, but 15 bytes are left for an entry of 16, so the read fails. The
    // compressed form reports the same place by the size and position in its inflated buffer.
    broken.setU32(32, file.size() - 15);
    EXPECT_EQ(readFailure(broken.bytes), "failed reading 16 Byte from file");
    EXPECT_EQ(readFailure(broken.compressed()),
              "going outside of buffer, unable to copy 16 bytes from " + size + " bytes position " +
                  std::to_string(file.size() - 15));

    // Model headers are not touched by the walk: a bad one fails when its model is read.
    broken = file;
    broken.setU32(file.models[0].listEntry + ListEntryField::kModelHeader, 0xFFFFFFF0);
    RsMemoryInStream in(broken.bytes);
    // Construction must pass although the entry holds a bad offset; 0xFFFFFFF0 is the 4294967280
    // in the message of nextModel().
    QvrModelList list(in);
    EXPECT_THROWS_MESSAGE(list.nextModel(),
                          "offset out of stream: no offset 4294967280 in "
                          "stream of size " +
                              size);
}

TEST(ModelLists, AFileIsReadOnlyUpToTheSizeItsOwnerDeclared) {
    TempDir folder;
    ModelFile file = fixture::buildModelFile(fixture::singleMeshModel(fixture::triangleMesh()));
    const std::string path = folder.file("long.mdl");
    writeFile(path, file.bytes);
    // The declared end falls inside the vertex data, though the file goes on behind it.
    const uint32_t vertices = file.models[0].meshes[0].vertices;
    RsFileInStream in(path.c_str());
    // The list, the entry and the start of the mesh lie before this end, so the failure comes only
    // with the vertices.
    in.setSize(vertices + 50);
    QvrModelList list(in);
    // Three vertices of 32 bytes end at vertices + 96. That is beyond the declared vertices + 50,
    // so the read is refused although the disk holds those bytes.
    EXPECT_THROWS_MESSAGE(list.nextModel(),
                          "offset out of stream: no offset " + std::to_string(vertices + 96) +
                              " in stream of size " + std::to_string(vertices + 50));
}

}  // namespace
