// The whole run: model files written by the fixture builder, converted into .dff files.
#include "convert/extraction.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>
#include <tuple>
#include <vector>

#include "fixtures/hostile_models.h"
#include "fixtures/model_file_builder.h"
#include "rw/clump_section.h"
#include "stream/replacing_file_batch.h"
#include "tests/convert/model_conversion.h"
#include "tests/mdl/model_reading.h"
#include "tests/support/test_support.h"

namespace {

using fixture::Model;
using fixture::node;

// What a run reported, the shared file names as "FILE NAME COUNT same|different".
struct Report {
    std::vector<std::string> written;
    std::vector<std::string> shared;
    std::vector<std::string> stray;  // "NAME TRIANGLES MESHES VERTICES"
};

Form formOf(Form form) {
    return form;
}
template <typename Row>
Form formOf(const std::tuple<Form, Row>& param) {
    return std::get<0>(param);
}

// The run over model files stored in the form of the parameter (alone, or with a row of a
// table), into a fresh folder.
template <typename Param>
class ExtractionRun : public testing::TestWithParam<Param> {
  protected:
    // Writes the model file and returns its path.
    std::string input(const fixture::ModelFile& file) {
        std::string path = dir.file("in.mdl");
        writeFile(path, stored(file, formOf(this->GetParam())));
        return path;
    }
    std::string out() const { return dir.path(); }

    // Runs the extraction, recording what it reports also when it fails.
    void extract(const std::string& inputPath) {
        ExtractionOptions options;
        options.written = [&](const WrittenFile& file) {
            report.written.push_back(file.path.text());
        };
        options.sharedName = [&](const SharedFileName& shared) {
            report.shared.push_back(std::string(shared.fileName.text()) + " " +
                                    shared.lastName.text() + " " + std::to_string(shared.models) +
                                    (shared.sameName ? " same" : " different"));
        };
        options.strayTriangles = [&](const StrayTriangles& stray) {
            report.stray.push_back(
                std::string(stray.modelName.text()) + " " + std::to_string(stray.triangles) + " " +
                std::to_string(stray.meshes) + " " + std::to_string(stray.vertexCount));
        };
        extractModels(inputPath.c_str(), out().c_str(), options);
    }

    TempDir dir;
    Report report;
};

class Extraction : public ExtractionRun<Form> {};

// A table of cases over both forms.
template <typename Row>
using ExtractionCases = ExtractionRun<std::tuple<Form, Row>>;

TEST_P(Extraction, WritesOneFilePerModelInListOrder) {
    std::vector<Model> models = {fixture::triangleModel("tree"),
                                 fixture::triangleModel("rock", fixture::format::kBare),
                                 fixture::triangleModel("hero", fixture::format::kSkinnedUv2)};
    extract(input(fixture::buildModelFile(models)));
    EXPECT_EQ(report.written, (std::vector<std::string>{out() + "/tree.dff", out() + "/rock.dff",
                                                        out() + "/hero.dff"}));
    EXPECT_EQ(readFile(out() + "/rock.dff"), convertedByTheRun(models[1]));
    Bytes hero = readFile(out() + "/hero.dff");
    EXPECT_EQ(hero, convertedByTheRun(models[2]));
    EXPECT_EQ(Bytes(hero.begin(), hero.begin() + 4), u32s({16})) << "one clump per file";
    EXPECT_EQ(folderEntries(out()),
              (std::vector<std::string>{"hero.dff", "in.mdl", "rock.dff", "tree.dff"}))
        << "no temporary file is left";
    EXPECT_TRUE(report.shared.empty());
}

TEST_P(Extraction, AFileWithoutModelsWritesNothing) {
    extract(input(fixture::buildModelFile(std::vector<Model>{})));
    EXPECT_TRUE(report.written.empty());
    EXPECT_EQ(folderEntries(out()), std::vector<std::string>{"in.mdl"});
}

TEST_P(Extraction, AFailureKeepsTheFilesWrittenBefore) {
    fixture::ModelFile file = fixture::buildModelFile(
        std::vector<Model>{fixture::triangleModel("one"), fixture::triangleModel("two"),
                           fixture::triangleModel("three")});
    // The third model's geometry loses its type tag.
    file.setU32(file.models[2].meshes[0].geometry, 0);
    std::string path = input(file);
    EXPECT_THROWS_MESSAGE(extract(path), "not a valide Quelvor geometry");
    EXPECT_EQ(report.written.size(), 2u);
    EXPECT_TRUE(fileExists(out() + "/one.dff"));
    EXPECT_TRUE(fileExists(out() + "/two.dff"));
    EXPECT_FALSE(fileExists(out() + "/three.dff")) << "its file was never opened";
}

struct SharedNameCase {
    const char* name;
    std::vector<std::string> modelNames;
    std::string fileName;
    std::vector<std::string> shared;
};

class SharedFileNames : public ExtractionCases<SharedNameCase> {};

TEST_P(SharedFileNames, AreReported) {
    const SharedNameCase& row = std::get<1>(GetParam());
    // Each of another vertex format, so that they make different files.
    const uint32_t formats[] = {fixture::format::kUv1, fixture::format::kBare,
                                fixture::format::kUv2};
    std::vector<Model> models;
    for (size_t i = 0; i < row.modelNames.size(); ++i) {
        models.push_back(fixture::triangleModel(row.modelNames[i], formats[i % 3]));
    }
    extract(input(fixture::buildModelFile(models)));
    EXPECT_EQ(report.shared, row.shared);
    EXPECT_EQ(report.written.size(), row.modelNames.size());
    EXPECT_EQ(readFile(out() + "/" + row.fileName), convertedByTheRun(models.back()))
        << "the file holds the last";
}

INSTANTIATE_TEST_SUITE_P(
    Models, SharedFileNames,
    testing::Combine(
        testing::Values(Form::kPlain, Form::kCompressed),
        testing::Values(
            SharedNameCase{"ThreeOfOneName", {"qh", "qh", "qh"}, "qh.dff", {"qh.dff qh 3 same"}},
            SharedNameCase{
                "TwoNamesOfOneFile", {"a/b", "a\\b"}, "a_b.dff", {"a_b.dff a\\b 2 different"}},
            SharedNameCase{"NoneShared", {"x", "y"}, "y.dff", {}})),
    FormAndCaseName());

struct RepeatCase {
    const char* name;
    std::vector<uint32_t> list;
    size_t writes;
    uint32_t holds;  // which of the two models named "qh" the file holds at the end
    bool fails;
};

class RepeatedModels : public ExtractionCases<RepeatCase> {};

TEST_P(RepeatedModels, AreConvertedOnceAndTheFilesEndAsListed) {
    const RepeatCase& row = std::get<1>(GetParam());
    // Models 0 and 1 share a file name; 2 cannot be read.
    const std::vector<Model> models = {
        fixture::triangleModel("qh"), fixture::triangleModel("qh", fixture::format::kBare),
        fixture::triangleModel("other"), fixture::triangleModel("last")};
    fixture::ModelFile file = fixture::buildModelFile(models);
    file.setU32(file.models[2].meshes[0].geometry, 0);
    file.relist(row.list);
    std::string path = input(file);
    if (row.fails) {
        EXPECT_THROWS_MESSAGE(extract(path), "not a valide Quelvor geometry");
    } else {
        extract(path);
    }
    EXPECT_EQ(report.written.size(), row.writes);
    EXPECT_EQ(readFile(out() + "/qh.dff"), convertedByTheRun(models[row.holds]));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, RepeatedModels,
    testing::Combine(
        testing::Values(Form::kPlain, Form::kCompressed),
        testing::Values(RepeatCase{"OneModelAgainAndAgain", {0, 0, 0, 0}, 1, 0, false},
                        RepeatCase{"TheOtherModelInBetween", {0, 1, 0}, 3, 0, false},
                        RepeatCase{"TheOtherModelLast", {0, 1, 0, 1}, 2, 1, false},
                        // The model file is still read after its last model,
                        // which is a new one.
                        RepeatCase{"ANewModelAfterTheRepeat", {0, 1, 0, 3}, 4, 0, false},
                        // The file holds what it held when the failing model came, as
                        // if each repeat had been written at its place.
                        RepeatCase{"AFailureAfterTheRepeat", {0, 1, 0, 2, 1}, 3, 0, true})),
    FormAndCaseName());

// A model whose meshes hold triangles past their vertices: `first` and `second` are the
// splits of its two meshes of 3 vertices each.
Model withSplits(const std::string& name, std::vector<uint16_t> first,
                 std::vector<uint16_t> second) {
    Model model = fixture::triangleModel(name);
    model.meshes.push_back(fixture::triangleMesh(fixture::format::kBare));
    model.meshes[0].splits = {{0, std::move(first)}};
    model.meshes[1].splits = {{0, std::move(second)}};
    return model;
}

TEST_P(Extraction, TrianglesPastTheVerticesAreReportedOncePerModel) {
    Model empty = fixture::triangleModel("empty");
    empty.meshes[0].vertices.clear();
    empty.meshes[0].splits = {{0, {0, 1, 2, 0, 0, 0, 2, 2, 2}}};
    const std::vector<Model> models = {
        withSplits("one", {0, 1, 3, 0, 1, 2}, {0, 1, 2}),
        withSplits("both", {0, 1, 2, 4, 4, 4}, {9, 1, 2, 0, 9, 2}),
        withSplits("clean", {0, 1, 2}, {2, 1, 0}),
        empty,
        withSplits("shared", {7, 7, 7}, {0, 1, 2}),
        fixture::triangleModel("one"),
    };
    fixture::ModelFile file = fixture::buildModelFile(models);
    // The second link of "shared" names its first mesh once more: that mesh counts once.
    file.setU32(file.models[4].meshes[1].link + fixture::MeshLinkField::kMeshHeader,
                file.models[4].meshes[0].header);
    // The first "one" is listed again after the second, so it is converted again at the
    // end, and not reported again.
    file.relist({0, 1, 2, 3, 4, 5, 0});
    extract(input(file));
    EXPECT_EQ(report.stray,
              (std::vector<std::string>{"one 1 1 3", "both 3 2 3", "empty 3 1 0", "shared 1 1 3"}));
    EXPECT_EQ(report.written.size(), 7u);
    EXPECT_EQ(readFile(out() + "/one.dff"), convertedByTheRun(models[0]));
}

// The bound judges a clump before it is built by bytes it takes at least: the triangles
// left out take none.
TEST(ClumpBytes, CountNoneOfTheTrianglesLeftOut) {
    Model model = fixture::triangleModel("stray");
    std::vector<uint16_t> indices = {0, 1, 2};
    for (uint16_t i = 0; i < 3000; ++i) {
        indices.insert(indices.end(), {i, 7, 9});
    }
    model.meshes[0].splits = {{0, indices}};
    const auto read = readModel(fixture::buildModelFile(model).bytes);
    RwClumpSection clump(read->getNodes(), read->getMeshes(), read->getAtomicPairs());
    EXPECT_LE(clumpBytesFor(*read), static_cast<uint64_t>(clump.getSize()));
    EXPECT_GT(clumpBytesFor(*read) + 1000, static_cast<uint64_t>(clump.getSize()));
}

struct FileNameCase {
    const char* name;
    std::string modelName;
    std::string file;
};

class OutputFileNames : public ExtractionCases<FileNameCase> {};

TEST_P(OutputFileNames, StayInsideTheOutputFolderAndOffTheTerminal) {
    const FileNameCase& row = std::get<1>(GetParam());
    Model model;
    model.nodes = {node(row.modelName)};
    extract(input(fixture::buildModelFile(model)));
    EXPECT_EQ(report.written.back(), out() + "/" + row.file);
    EXPECT_TRUE(fileExists(out() + "/" + row.file));
}

const FileNameCase kFileNameCases[] = {
    {"Empty", "", ".dff"},
    {"ParentFolders", "../../x", ".._.._x.dff"},
    {"Slash", "a/b", "a_b.dff"},
    {"Backslash", "a\\b", "a_b.dff"},
    {"AbsolutePath", "/abs", "_abs.dff"},
    // Every name is the game's Windows-1252, also one that reads as UTF-8, so that every
    // platform gives a model the same file.
    {"OneThatReadsAsUtf8", "caf\xc3\xa9 & co", "caf\xc3\x83\xc2\xa9 & co.dff"},
    {"TabAndNewline", "tab\there\n", "tab_here_.dff"},
    {"Escape", "red\x1b[31m", "red_[31m.dff"},
    {"Delete", "del\x7f", "del_.dff"},
    // Not UTF-8: the game's Windows-1252, in UTF-8.
    {"Windows1252", "B\xE4renfell", "B\xC3\xA4renfell.dff"},
    {"Windows1252BeyondLatin1", "\x80 \x9f", "\xE2\x82\xAC \xC5\xB8.dff"},
};

INSTANTIATE_TEST_SUITE_P(Names, OutputFileNames,
                         testing::Combine(testing::Values(Form::kPlain, Form::kCompressed),
                                          testing::ValuesIn(kFileNameCases)),
                         FormAndCaseName());

TEST_P(Extraction, AMissingOutputFolderFailsAtTheFirstFile) {
    std::string path = input(fixture::buildModelFile(fixture::triangleModel("lamp")));
    std::string missing = out() + "/missing";
    EXPECT_THROWS_FAILURE(extractModels(path.c_str(), missing.c_str()),
                          "failed to open file " + missing + "/lamp.dff for binary writing (" +
                              noSuchFolderReason() + ")");
}

TEST_P(Extraction, ASkinOfTooManyBonesIsRefusedBeforeItsFileIsOpened) {
    Model model = fixture::triangleModel("giant", fixture::format::kSkinned);
    model.meshes[0].boneMatrices = std::vector<fixture::Matrix>(300, fixture::identityMatrix());
    EXPECT_THROWS_MESSAGE(extract(input(fixture::buildModelFile(model))),
                          "mesh 0 has a skin of 300 bones, but a skin can hold at most 255");
    EXPECT_FALSE(fileExists(out() + "/giant.dff"));
}

INSTANTIATE_TEST_SUITE_P(Forms, Extraction, testing::Values(Form::kPlain, Form::kCompressed),
                         formCaseName);

// A mesh of 2,000 vertices hung on the nodes by `links` mesh links; the file holds the mesh
// once, and 28 bytes per link.
struct ClumpBoundCase {
    const char* name;
    uint32_t links;
    const char* refusal;  // nullptr: the model converts
};

class ClumpBound : public ExtractionCases<ClumpBoundCase> {};

TEST_P(ClumpBound, RefusesAModelWhoseClumpTheFileCannotAccountForBeforeItIsBuilt) {
    const ClumpBoundCase& row = std::get<1>(GetParam());
    fixture::Mesh mesh = fixture::triangleMesh(fixture::format::kBare);
    for (uint32_t i = 3; i < 2000; ++i) {
        mesh.vertices.push_back(fixture::sampleVertex(i));
    }
    fixture::ModelFile file = fixture::buildModelFile(fixture::singleMeshModel(mesh, "many"));
    fixture::hostile::repeatFirstMesh(file, row.links);
    if (row.refusal != nullptr) {
        EXPECT_THROWS_MESSAGE(extract(input(file)), row.refusal);
        EXPECT_FALSE(fileExists(out() + "/many.dff"));
        return;
    }
    extract(input(file));
    EXPECT_EQ(report.written, std::vector<std::string>{out() + "/many.dff"});
    // Each link is a geometry of its own: positions, normals and colours, 28 bytes a vertex.
    EXPECT_GT(readFile(out() + "/many.dff").size(), uint64_t{row.links} * 2000 * 28);
}

INSTANTIATE_TEST_SUITE_P(
    Links, ClumpBound,
    testing::Combine(
        testing::Values(Form::kPlain, Form::kCompressed),
        testing::Values(
            // A mesh on a few nodes is what models do.
            ClumpBoundCase{"AFew", 4, nullptr},
            // About 33 MB of clump from 66 KB of file: as much as the file allows.
            ClumpBoundCase{"TheMostThatFit", 614, nullptr},
            ClumpBoundCase{"OneMore", 615,
                           "the clump of this model would take 34 MB, more than the 33 MB "
                           "allowed for this file"},
            // About 110 MB of clump from 104 KB of file.
            ClumpBoundCase{"TwoThousand", 2000,
                           "the clump of this model would take 108 MB, more than the 33 MB "
                           "allowed for this file"})),
    FormAndCaseName());

// Runs that share a batch return with their files waiting: they are put in place, and told
// of, when the batch commits, in the order of the runs. A file that fails then ends its own
// run there, and the failure goes to the run's failedLater.
TEST(Extraction, RunsSharingABatchPutTheirFilesInPlaceWhenItCommits) {
    TempDir dir;
    const std::string first = dir.file("first.mdl");
    const std::string second = dir.file("second.mdl");
    writeFile(first,
              fixture::buildModelFile(fixture::triangleModels({"a", "b", "c"})).compressed());
    writeFile(second, fixture::buildModelFile(fixture::triangleModels({"d"})).compressed());
    const std::string out = dir.file("out");
    makeFolder(out);

    RsReplacingFileBatch batch;
    std::vector<std::string> told;
    std::vector<std::string> failures;
    ExtractionOptions options;
    options.batch = &batch;
    options.written = [&](const WrittenFile& file) { told.push_back(file.modelName.text()); };
    options.failedLater = [&](std::exception_ptr failure) {
        failures.push_back(thrownMessage([&] { std::rethrow_exception(failure); }));
    };
    extractModels(first.c_str(), out.c_str(), options);
    // A folder takes the name of b's file while it waits.
    makeFolder(out + "/b.dff");
    extractModels(second.c_str(), out.c_str(), options);
    EXPECT_TRUE(told.empty());
    // No file has its name yet. Where temporary files have names (Windows, file systems
    // without unnamed ones) the waiting files are hidden ones beside their places.
    EXPECT_EQ(namedEntries(out), std::vector<std::string>{"b.dff"});

    batch.commit();
    EXPECT_EQ(told, (std::vector<std::string>{"a", "d"}));
    EXPECT_EQ(failures, std::vector<std::string>{out + "/b.dff exists and is not a regular file"});
    EXPECT_EQ(folderEntries(out), (std::vector<std::string>{"a.dff", "b.dff", "d.dff"}))
        << "c's file came after the failure of its run";
}

TEST(Extraction, InputsThatCannotBeOpenedSaySoInTheirCause) {
    TempDir dir;
    std::string folder = dir.file("folder.mdl");
    makeFolder(folder);
    std::string missing = dir.file("none.mdl");
    EXPECT_THROWS_FAILURE(
        extractModels(missing.c_str(), dir.path().c_str()),
        "failed to open file " + missing + " for binary reading (" + noSuchFileReason() + ")");
    EXPECT_THROWS_FAILURE(extractModels(folder.c_str(), dir.path().c_str()),
                          "failed to open file " + folder + " for binary reading (Is a directory)");
}

// Inputs that are no model file, or none any more: the window's message, and what the
// failure found the input to be, which the command line words after it.
struct NoModelCase {
    const char* name;
    Bytes bytes;
    std::string message;
    InputDamage damage;
};

class NoModelFile : public testing::TestWithParam<NoModelCase> {};

TEST_P(NoModelFile, SaysWhatItIs) {
    const NoModelCase& row = GetParam();
    TempDir dir;
    std::string path = dir.file("in.mdl");
    writeFile(path, row.bytes);
    const auto extract = [&] { extractModels(path.c_str(), dir.path().c_str()); };
    EXPECT_THROWS_MESSAGE(extract(), row.message);
    const InputDamage damage = thrownDamage(extract);
    EXPECT_EQ(damage.kind, row.damage.kind);
    EXPECT_EQ(damage.size, row.damage.size);
    EXPECT_EQ(damage.needed, row.damage.needed);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, NoModelFile,
    testing::Values(
        // Past the end of no bytes: an empty file.
        NoModelCase{
            "Empty", {}, "failed reading 4 Byte from file", {InputDamage::kPastTheEnd, 0, 4}},
        NoModelCase{"TooShort",
                    textBytes("QM"),
                    "failed reading 4 Byte from file",
                    {InputDamage::kNotAModelFile, 2, 4}},
        // The list head "xxxx" leads nowhere in the file.
        NoModelCase{"Text",
                    textBytes(std::string(40, 'x')),
                    "offset out of stream: no offset 2021161080 in stream of size 40",
                    {InputDamage::kNotAModelFile, 40, 2021161080}},
        // Compressed, by its signature: its zlib header is damaged.
        NoModelCase{"BadZlibHeader",
                    cat({textBytes("ZRVQ"), u32s({8}), fromHex("78 9d 0000")}),
                    "not deflated data",
                    {InputDamage::kCompressedDamaged, 0, 0}},
        NoModelCase{"CompressedWithoutHeader",
                    cat({textBytes("ZRVQ"), u32s({8}), fromHex("78")}),
                    "failed reading 2 Byte from file",
                    {InputDamage::kPastTheEnd, 9, 10}}),
    CaseName());

}  // namespace
