// The whole run: model files written by the fixture builder, converted into .dff files.
#include "convert/extraction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/hostile_models.h"
#include "fixtures/model_file_builder.h"
#include "mdl/qvr_model_list.h"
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
};

class Extraction : public testing::TestWithParam<Form> {
  protected:
    // Writes the model file and returns its path.
    std::string input(const fixture::ModelFile& file) {
        std::string path = dir.file("in.mdl");
        writeFile(path, stored(file, GetParam()));
        return path;
    }
    std::string out() const { return dir.path(); }

    // Runs the extraction, recording what it reports also when it fails.
    void extract(const std::string& inputPath) {
        ExtractionOptions options;
        options.written = [&](const RsString& path) { report.written.push_back(path.text()); };
        options.sharedName = [&](const SharedFileName& shared) {
            report.shared.push_back(std::string(shared.fileName.text()) + " " +
                                    shared.lastName.text() + " " + std::to_string(shared.models) +
                                    (shared.sameName ? " same" : " different"));
        };
        extractModels(inputPath.c_str(), out().c_str(), options);
    }

    TempDir dir;
    Report report;
};

TEST_P(Extraction, WritesOneFilePerModelInListOrder) {
    std::vector<Model> models = {fixture::triangleModel("tree"),
                                 fixture::triangleModel("rock", fixture::format::kBare),
                                 fixture::triangleModel("hero", fixture::format::kSkinnedUv2)};
    extract(input(fixture::buildModelFile(models)));
    EXPECT_EQ(report.written, (std::vector<std::string>{out() + "/tree.dff", out() + "/rock.dff",
                                                        out() + "/hero.dff"}));
    EXPECT_EQ(readFile(out() + "/rock.dff"), expectedDff(models[1]));
    Bytes hero = readFile(out() + "/hero.dff");
    EXPECT_EQ(hero, expectedDff(models[2]));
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

TEST_P(Extraction, ModelsThatShareAFileNameAreReported) {
    struct Case {
        std::vector<std::string> names;
        std::string fileName;
        std::vector<std::string> shared;
    };
    const Case cases[] = {
        {{"qh", "qh", "qh"}, "qh.dff", {"qh.dff qh 3 same"}},
        {{"a/b", "a\\b"}, "a_b.dff", {"a_b.dff a\\b 2 different"}},
        {{"x", "y"}, "y.dff", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileName);
        report = {};
        // Each of another vertex format, so that they make different files.
        const uint32_t formats[] = {fixture::format::kUv1, fixture::format::kBare,
                                    fixture::format::kUv2};
        std::vector<Model> models;
        for (size_t i = 0; i < c.names.size(); ++i) {
            models.push_back(fixture::triangleModel(c.names[i], formats[i % 3]));
        }
        extract(input(fixture::buildModelFile(models)));
        EXPECT_EQ(report.shared, c.shared);
        EXPECT_EQ(report.written.size(), c.names.size());
        EXPECT_EQ(readFile(out() + "/" + c.fileName), expectedDff(models.back()))
            << "the file holds the last";
    }
}

TEST_P(Extraction, AModelListedAgainIsConvertedOnceAndTheFilesEndAsListed) {
    // Models 0 and 1 share a file name; 2 cannot be read.
    fixture::ModelFile file = fixture::buildModelFile(std::vector<Model>{
        fixture::triangleModel("qh"), fixture::triangleModel("qh", fixture::format::kBare),
        fixture::triangleModel("other")});
    file.setU32(file.models[2].meshes[0].geometry, 0);
    const Bytes first = expectedDff(fixture::triangleModel("qh"));
    const Bytes second = expectedDff(fixture::triangleModel("qh", fixture::format::kBare));
    const std::string qh = out() + "/qh.dff";
    struct Case {
        const char* name;
        std::vector<uint32_t> list;
        size_t writes;
        const Bytes* holds;
        bool fails;
    };
    const Case cases[] = {
        {"one model again and again", {0, 0, 0, 0}, 1, &first, false},
        {"the other model in between", {0, 1, 0}, 3, &first, false},
        {"the other model last", {0, 1, 0, 1}, 2, &second, false},
        // The file holds what it held when the failing model came, as if each repeat had
        // been written at its place.
        {"a failure after the repeat", {0, 1, 0, 2, 1}, 3, &first, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        report = {};
        fixture::ModelFile listed = file;
        listed.relist(c.list);
        std::string path = input(listed);
        if (c.fails) {
            EXPECT_THROWS_MESSAGE(extract(path), "not a valide Quelvor geometry");
        } else {
            extract(path);
        }
        EXPECT_EQ(report.written.size(), c.writes);
        EXPECT_EQ(readFile(qh), *c.holds);
    }
}

TEST_P(Extraction, NamesStayInsideTheOutputFolderAndOffTheTerminal) {
    struct Case {
        std::string name;
        std::string file;
    };
    const Case cases[] = {
        {"", ".dff"},
        {"../../x", ".._.._x.dff"},
        {"a/b", "a_b.dff"},
        {"a\\b", "a_b.dff"},
        {"/abs", "_abs.dff"},
#ifdef _WIN32
        // Every name is the game's Windows-1252 there.
        {"caf\xc3\xa9 & co", "caf\xc3\x83\xc2\xa9 & co.dff"},
#else
        {"caf\xc3\xa9 & co", "caf\xc3\xa9 & co.dff"},  // UTF-8 as it is
#endif
        {"tab\there\n", "tab_here_.dff"},
        {"red\x1b[31m", "red_[31m.dff"},
        {"del\x7f", "del_.dff"},
        // Not UTF-8: the game's Windows-1252, in UTF-8.
        {"B\xE4renfell", "B\xC3\xA4renfell.dff"},
        {"\x80 \x9f", "\xE2\x82\xAC \xC5\xB8.dff"},
    };
    for (const Case& c : cases) {
        Model model;
        model.nodes = {node(c.name)};
        extract(input(fixture::buildModelFile(model)));
        EXPECT_EQ(report.written.back(), out() + "/" + c.file) << c.name;
        EXPECT_TRUE(fileExists(out() + "/" + c.file)) << c.name;
    }
}

TEST_P(Extraction, AMissingOutputFolderFailsAtTheFirstFile) {
    std::string path = input(fixture::buildModelFile(fixture::triangleModel("lamp")));
    std::string missing = out() + "/missing";
    EXPECT_THROWS_FAILURE(extractModels(path.c_str(), missing.c_str()),
                          "failed to open file " + missing +
                              "/lamp.dff for binary writing (No such file or directory)");
}

TEST_P(Extraction, ASkinOfTooManyBonesIsRefusedBeforeItsFileIsOpened) {
    Model model = fixture::triangleModel("giant", fixture::format::kSkinned);
    model.meshes[0].boneMatrices = std::vector<fixture::Matrix>(300, fixture::identityMatrix());
    EXPECT_THROWS_MESSAGE(extract(input(fixture::buildModelFile(model))),
                          "mesh 0 has a skin of 300 bones, but a skin can hold at most 255");
    EXPECT_FALSE(fileExists(out() + "/giant.dff"));
}

TEST_P(Extraction, AMeshNamedByEveryLinkOfAHugeClumpIsRefusedBeforeItIsBuilt) {
    // 2,000 vertices instanced 2,000 times: about 110 MB of clump from 104 KB of file.
    fixture::Mesh mesh = fixture::triangleMesh(fixture::format::kBare);
    for (uint32_t i = 3; i < 2000; ++i) {
        mesh.vertices.push_back(fixture::sampleVertex(i));
    }
    fixture::ModelFile file = fixture::buildModelFile(fixture::singleMeshModel(mesh, "many"));
    fixture::ModelFile few = file;
    fixture::hostile::repeatFirstMesh(few, 4);
    fixture::hostile::repeatFirstMesh(file, 2000);
    RsMemoryInStream stored(file.bytes);
    const uint64_t bytes = clumpBytesFor(*QvrModelList(stored).modelAt(file.models[0].header));
    EXPECT_GT(bytes, 2000u * 2000 * 28) << "every link counts";
    const uint64_t allowed = clumpBytesAllowed(file.size());
    EXPECT_EQ(allowed, 32u * 1024 * 1024 + 16 * file.size());
    EXPECT_THROWS_MESSAGE(
        extract(input(file)),
        "the clump of this model would take " + std::to_string((bytes + (1 << 20) - 1) >> 20) +
            " MB, more than the " + std::to_string(allowed >> 20) + " MB allowed for this file");
    EXPECT_FALSE(fileExists(out() + "/many.dff"));

    // A mesh on a few nodes is what models do.
    extract(input(few));
    EXPECT_EQ(report.written, std::vector<std::string>{out() + "/many.dff"});
}

INSTANTIATE_TEST_SUITE_P(Forms, Extraction, testing::Values(Form::kPlain, Form::kCompressed),
                         formCaseName);

TEST(Extraction, InputsThatAreNoModelFileSaySoInTheirCause) {
    TempDir dir;
    std::string folder = dir.file("folder.mdl");
    makeFolder(folder);
    std::string missing = dir.file("none.mdl");
    EXPECT_THROWS_FAILURE(
        extractModels(missing.c_str(), dir.path().c_str()),
        "failed to open file " + missing + " for binary reading (No such file or directory)");
    EXPECT_THROWS_FAILURE(extractModels(folder.c_str(), dir.path().c_str()),
                          "failed to open file " + folder + " for binary reading (Is a directory)");

    struct Case {
        const char* name;
        Bytes bytes;
        std::string failure;
    };
    const Case cases[] = {
        {"empty", {}, "failed reading 4 Byte from file (file is empty)"},
        {"too short", textBytes("QM"), "failed reading 4 Byte from file (not a model file)"},
        {"text", textBytes(std::string(40, 'x')),
         "offset out of stream: no offset 2021161080 in stream of size 40 (not a model file)"},
        // Compressed, by its signature: the message says enough.
        {"bad zlib header", cat({textBytes("ZRVQ"), u32s({8}), fromHex("78 9d 0000")}),
         "not deflated data"},
    };
    for (const Case& c : cases) {
        std::string path = dir.file(std::string(c.name) + ".mdl");
        writeFile(path, c.bytes);
        EXPECT_THROWS_FAILURE(extractModels(path.c_str(), dir.path().c_str()), c.failure) << c.name;
    }
}

}  // namespace
