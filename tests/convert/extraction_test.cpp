// The whole run: model files written by the fixture builder, converted into .dff files.
#include "convert/extraction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mdl/qvr_model_list.h"
#include "rw/clump_section.h"
#include "tests/support/model_file_builder.h"
#include "tests/support/test_support.h"

namespace {

using fixture::Model;
using fixture::node;

Model namedModel(const std::string& name, uint32_t vertexFormat = fixture::format::uv1) {
    return fixture::singleMeshModel(fixture::triangleMesh(vertexFormat), name);
}

enum class Form { plain, compressed };

class Extraction : public testing::TestWithParam<Form> {
  protected:
    // Writes the model file and returns its path.
    std::string input(const fixture::ModelFile& file) {
        std::string path = dir.file("in.mdl");
        writeFile(path, GetParam() == Form::plain ? file.bytes : file.compressed());
        return path;
    }
    std::string out() const { return dir.path(); }

    // Runs the extraction; returns the paths reported as written.
    std::vector<std::string> extract(const std::string& inputPath) {
        std::vector<std::string> paths;
        extractModels(inputPath.c_str(), out().c_str(),
                      [&](const RsString& path) { paths.push_back(path.text()); });
        return paths;
    }

    TempDir dir;
};

// The .dff bytes that a model converts to, made without the extraction run.
Bytes expectedDff(const Model& model) {
    MemoryInStream file(fixture::buildModelFile(model).bytes);
    QvrModelList list(file);
    auto read = list.nextModel();
    RwClumpSection clump(read->nodes(), read->meshes(), read->atomicPairs());
    MemoryOutStream out;
    clump.write(out);
    return out.bytes();
}

TEST_P(Extraction, WritesOneFilePerModelInListOrder) {
    std::vector<Model> models = {namedModel("tree"), namedModel("rock", fixture::format::bare),
                                 namedModel("hero", fixture::format::skinnedUv2)};
    std::string path = input(fixture::buildModelFile(models));
    EXPECT_EQ(extract(path), (std::vector<std::string>{out() + "/tree.dff", out() + "/rock.dff",
                                                       out() + "/hero.dff"}));
    EXPECT_EQ(readFile(out() + "/rock.dff"), expectedDff(models[1]));
    Bytes hero = readFile(out() + "/hero.dff");
    EXPECT_EQ(hero, expectedDff(models[2]));
    EXPECT_EQ(Bytes(hero.begin(), hero.begin() + 4), u32s({16})) << "one clump per file";
}

TEST_P(Extraction, AFileWithoutModelsWritesNothing) {
    std::string path = input(fixture::buildModelFile(std::vector<Model>{}));
    EXPECT_TRUE(extract(path).empty());
    EXPECT_FALSE(fileExists(out() + "/.dff"));
}

TEST_P(Extraction, AFailureKeepsTheFilesWrittenBefore) {
    fixture::ModelFile file = fixture::buildModelFile(
        std::vector<Model>{namedModel("one"), namedModel("two"), namedModel("three")});
    // The third model's geometry loses its type tag.
    file.setU32(file.models[2].meshes[0].geometry, 0);
    std::string path = input(file);
    std::vector<std::string> paths;
    EXPECT_THROWS_MESSAGE(
        extractModels(path.c_str(), out().c_str(),
                      [&](const RsString& written) { paths.push_back(written.text()); }),
        "not a valide Quelvor geometry");
    EXPECT_EQ(paths.size(), 2u);
    EXPECT_TRUE(fileExists(out() + "/one.dff"));
    EXPECT_TRUE(fileExists(out() + "/two.dff"));
    EXPECT_FALSE(fileExists(out() + "/three.dff")) << "its file was never opened";
}

TEST_P(Extraction, TheLaterOfTwoModelsWithOneNameWins) {
    std::vector<Model> models = {namedModel("twin"), namedModel("twin", fixture::format::bare)};
    std::string path = input(fixture::buildModelFile(models));
    EXPECT_EQ(extract(path).size(), 2u);
    EXPECT_EQ(readFile(out() + "/twin.dff"), expectedDff(models[1]));
}

TEST_P(Extraction, NamesStayInsideTheOutputFolder) {
    struct Case {
        std::string name;
        std::string file;
    };
    const Case cases[] = {
        {"", ".dff"},         {"../../x", ".._.._x.dff"},
        {"a/b", "a_b.dff"},   {"a\\b", "a_b.dff"},
        {"/abs", "_abs.dff"}, {"caf\xc3\xa9 & co", "caf\xc3\xa9 & co.dff"},
    };
    for (const Case& c : cases) {
        Model model;
        model.nodes = {node(c.name)};
        std::string path = input(fixture::buildModelFile(model));
        EXPECT_EQ(extract(path), std::vector<std::string>{out() + "/" + c.file}) << c.name;
        EXPECT_TRUE(fileExists(out() + "/" + c.file)) << c.name;
    }
}

TEST_P(Extraction, AMissingOutputFolderFailsAtTheFirstFile) {
    std::string path = input(fixture::buildModelFile(namedModel("lamp")));
    std::string missing = out() + "/missing";
    EXPECT_THROWS_MESSAGE(extractModels(path.c_str(), missing.c_str()),
                          "failed to open file " + missing + "/lamp.dff for binary writing");
}

TEST_P(Extraction, ASkinOfTooManyBonesIsRefusedBeforeItsFileIsOpened) {
    Model model = namedModel("giant", fixture::format::skinned);
    model.meshes[0].boneMatrices = std::vector<fixture::Matrix>(300, fixture::identityMatrix());
    std::string path = input(fixture::buildModelFile(model));
    EXPECT_THROWS_MESSAGE(extract(path),
                          "mesh 0 has a skin of 300 bones, but a skin can hold at most 255");
    EXPECT_FALSE(fileExists(out() + "/giant.dff"));
}

INSTANTIATE_TEST_SUITE_P(Forms, Extraction, testing::Values(Form::plain, Form::compressed),
                         [](const testing::TestParamInfo<Form>& row) {
                             return std::string(row.param == Form::plain ? "plain" : "compressed");
                         });

TEST(Extraction, AMissingInputFileIsReported) {
    TempDir dir;
    std::string missing = dir.file("none.mdl");
    EXPECT_THROWS_MESSAGE(extractModels(missing.c_str(), dir.path().c_str()),
                          "failed to open file " + missing + " for binary reading");
}

TEST(Extraction, OutputPathsJoinFolderNameAndExtension) {
    EXPECT_STREQ(outputPathFor("/out", RsString("x")).text(), "/out/x.dff");
    EXPECT_STREQ(outputPathFor("", RsString("x")).text(), "/x.dff");
    EXPECT_STREQ(outputPathFor("a/b", RsString("c/d\\e")).text(), "a/b/c_d_e.dff")
        << "only the name is changed";
    std::string longName(300, 'n');
    EXPECT_EQ(std::string(outputPathFor("/o", RsString(longName.c_str())).text()),
              "/o/" + longName + ".dff");
}

}  // namespace
