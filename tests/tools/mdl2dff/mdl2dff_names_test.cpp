// What mdl2dff says of the names of its files, on a folder as games ship them: models that
// replace each other's files and the counts that match the disk, models without a name,
// --rename-duplicates, and the looks before converting: --list and --dry-run.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fixtures/model_file_builder.h"
#include "tests/support/test_support.h"
#include "tests/tools/common/command_runs.h"
#include "tools/mdl2dff/mdl2dff_command.h"

namespace {

using json = nlohmann::json;

// game/   a.mdl       "tree", "rock", a model without a name
//         b.mdl       "rock", "bush", "tree": two replace those of a.mdl
//         broken.mdl  no model file
//         c.mdl       a model without a name, and two different models named "qh"
class Mdl2dffNames : public testing::Test {
  protected:
    void SetUp() override {
        makeFolder(dir.file("game"));
        modelFile("game/a.mdl", {"tree", "rock", ""});
        modelFile("game/b.mdl", {"rock", "bush", "tree"});
        modelFile("game/c.mdl", {"", "qh", "qh"});
        writeFile(dir.file("game/broken.mdl"), textBytes("notes on the models of the game"));
    }

    void modelFile(const std::string& file, const std::vector<std::string>& names) {
        writeFile(dir.file(file),
                  fixture::buildModelFile(fixture::triangleModels(names)).compressed());
    }

    CommandOutcome run(const std::vector<std::string>& arguments) {
        CurrentFolder here(dir.path());
        return runCaptured(runMdl2dff, arguments);
    }

    std::vector<std::string> written() { return folderEntries(dir.file("out")); }

    TempDir dir;
};

const std::string kBroken =
    "mdl2dff: game/broken.mdl: offset out of stream: no offset 32 in stream of size 31 (not a "
    "model file)\n";

TEST_F(Mdl2dffNames, CountTheFilesOnTheDiskAndTheModelsThatReplacedOthers) {
    const CommandOutcome result = run({"-q", "-o", "out", "game"});
    EXPECT_EQ(result.status, kMdl2dffFailure);
    const CommandOutcome counted = run({"-o", "out", "game"});
    EXPECT_EQ(counted.out,
              "out/tree.dff\nout/rock.dff\nout/.dff\nout/rock.dff\nout/bush.dff\nout/tree.dff\n"
              "out/.dff\nout/qh.dff\nout/qh.dff\n");
    EXPECT_EQ(counted.err,
              "mdl2dff: game/a.mdl: warning: model 2 has no name: written as .dff, which Linux "
              "and macOS hide\n"
              "mdl2dff: game/b.mdl: warning: model \"rock\" replaces the one of game/a.mdl in "
              "out/rock.dff\n"
              "mdl2dff: game/b.mdl: warning: model \"tree\" replaces the one of game/a.mdl in "
              "out/tree.dff\n" +
                  kBroken +
                  "mdl2dff: game/c.mdl: warning: model \"\" replaces the one of game/a.mdl in "
                  "out/.dff\n"
                  "mdl2dff: game/c.mdl: warning: model 0 has no name: written as .dff, which "
                  "Linux and macOS hide\n"
                  "mdl2dff: game/c.mdl: warning: 2 models are named \"qh\"; qh.dff holds the "
                  "last\n"
                  "mdl2dff: 4 files, 9 models written to 5 files (4 replaced by a later model "
                  "of the same name), 1 file failed\n");
    EXPECT_EQ(written(),
              (std::vector<std::string>{".dff", "bush.dff", "qh.dff", "rock.dff", "tree.dff"}));
}

TEST_F(Mdl2dffNames, RenameDuplicatesKeepsEveryModel) {
    const CommandOutcome result = run({"--rename-duplicates", "-o", "out", "game"});
    EXPECT_EQ(result.status, kMdl2dffFailure) << "broken.mdl";
    EXPECT_EQ(result.out,
              "out/tree.dff\nout/rock.dff\nout/.dff\nout/rock~2.dff\nout/bush.dff\n"
              "out/tree~2.dff\nout/~2.dff\nout/qh.dff\nout/qh~2.dff\n");
    EXPECT_EQ(result.err,
              "mdl2dff: game/a.mdl: warning: model 2 has no name: written as .dff, which Linux "
              "and macOS hide\n"
              "mdl2dff: game/b.mdl: warning: model \"rock\" would replace \"rock\" of game/a.mdl "
              "in out/rock.dff; written as out/rock~2.dff\n"
              "mdl2dff: game/b.mdl: warning: model \"tree\" would replace \"tree\" of game/a.mdl "
              "in out/tree.dff; written as out/tree~2.dff\n" +
                  kBroken +
                  "mdl2dff: game/c.mdl: warning: model \"\" would replace \"\" of game/a.mdl in "
                  "out/.dff; written as out/~2.dff\n"
                  "mdl2dff: game/c.mdl: warning: model \"qh\" would replace \"qh\" in "
                  "out/qh.dff; written as out/qh~2.dff\n"
                  "mdl2dff: 4 files, 9 models written, 1 file failed\n");
    EXPECT_EQ(written(),
              (std::vector<std::string>{".dff", "bush.dff", "qh.dff", "qh~2.dff", "rock.dff",
                                        "rock~2.dff", "tree.dff", "tree~2.dff", "~2.dff"}));
    // Names that a later model is called by itself are no less taken.
    modelFile("game/d.mdl", {"qh~2"});
    const CommandOutcome later =
        run({"-q", "--rename-duplicates", "-o", "out", "game/c.mdl", "game/d.mdl"});
    EXPECT_EQ(later.status, kMdl2dffSuccess) << later.err;
    EXPECT_TRUE(fileExists(dir.file("out/qh~2~2.dff")));
}

TEST_F(Mdl2dffNames, ADryRunSaysWhatWouldBeWrittenAndReplacedAndWritesNothing) {
    const CommandOutcome first = run({"-n", "-o", "out", "game"});
    EXPECT_EQ(first.status, kMdl2dffFailure);
    EXPECT_EQ(first.out,
              "would write out/tree.dff\nwould write out/rock.dff\nwould write out/.dff\n"
              "would write out/rock.dff\nwould write out/bush.dff\nwould write out/tree.dff\n"
              "would write out/.dff\nwould write out/qh.dff\nwould write out/qh.dff\n");
    EXPECT_EQ(first.err.substr(first.err.rfind("mdl2dff: 4")),
              "mdl2dff: 4 files, 9 models would be written to 5 files (4 replaced by a later "
              "model of the same name), 1 file failed\n");
    EXPECT_FALSE(fileExists(dir.file("out"))) << "not even the folder";

    // Over the files of a run, each with --gltf beside it.
    ASSERT_EQ(run({"-q", "-o", "out", "game/a.mdl"}).status, kMdl2dffSuccess);
    const std::vector<std::string> before = written();
    const CommandOutcome again = run({"--dry-run", "--gltf", "-o", "out", "game/a.mdl"});
    EXPECT_EQ(again.status, kMdl2dffSuccess) << again.err;
    EXPECT_EQ(again.out,
              "would replace out/tree.dff\nwould write out/tree.glb\nwould replace "
              "out/rock.dff\nwould write out/rock.glb\nwould replace out/.dff\nwould write "
              "out/.glb\n");
    EXPECT_EQ(written(), before);
}

TEST_F(Mdl2dffNames, ListShowsEachModelOfEachFileAndWritesNothing) {
    const CommandOutcome text = run({"--list", "game"});
    EXPECT_EQ(text.status, kMdl2dffFailure) << "broken.mdl";
    EXPECT_EQ(text.out,
              "game/a.mdl: 3 models\n"
              "  0 \"tree\" tree.dff: 1 mesh, 3 vertices, 1 triangle; 1 texture \"stone\"\n"
              "  1 \"rock\" rock.dff: 1 mesh, 3 vertices, 1 triangle; 1 texture \"stone\"\n"
              "  2 \"\" .dff: 1 mesh, 3 vertices, 1 triangle; 1 texture \"stone\"\n"
              "game/b.mdl: 3 models\n"
              "  0 \"rock\" rock.dff: 1 mesh, 3 vertices, 1 triangle; 1 texture \"stone\"\n"
              "  1 \"bush\" bush.dff: 1 mesh, 3 vertices, 1 triangle; 1 texture \"stone\"\n"
              "  2 \"tree\" tree.dff: 1 mesh, 3 vertices, 1 triangle; 1 texture \"stone\"\n"
              "game/c.mdl: 3 models\n"
              "  0 \"\" .dff: 1 mesh, 3 vertices, 1 triangle; 1 texture \"stone\"\n"
              "  1 \"qh\" qh.dff: 1 mesh, 3 vertices, 1 triangle; 1 texture \"stone\"\n"
              "  2 \"qh\" qh.dff: 1 mesh, 3 vertices, 1 triangle; 1 texture \"stone\"\n");
    EXPECT_EQ(text.err, kBroken);
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"game"});

    const CommandOutcome listed = run({"--list", "--json", "game/a.mdl", "game/broken.mdl"});
    EXPECT_EQ(listed.status, kMdl2dffFailure);
    const json files = json::parse(listed.out);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0]["file"], "game/a.mdl");
    EXPECT_EQ(files[0]["models"][2],
              json::parse(R"({"index": 2, "name": "", "file": ".dff", "meshes": 1,
                              "vertices": 3, "triangles": 1, "skinned": false,
                              "textures": ["stone"]})"));
    EXPECT_EQ(files[1]["error"],
              "offset out of stream: no offset 32 in stream of size 31 (not a model file)");
}

TEST(Mdl2dffList, ShowsNamesByteForByteSkinsTexturesAndRepeats) {
    TempDir dir;
    // An 8-bit name with a skinned mesh of two textures, and a list that names it twice.
    fixture::Mesh mesh = fixture::triangleMesh(fixture::format::kSkinned);
    mesh.boneMatrices = std::vector<fixture::Matrix>{fixture::identityMatrix()};
    mesh.materials = {{{255, 255, 255, 255}, "fur"}, {{255, 255, 255, 255}, "B\xE4r_eyes"}};
    fixture::ModelFile file = fixture::buildModelFile(
        {fixture::singleMeshModel(mesh, "B\xE4r"), fixture::triangleModel("tree")});
    file.relist({0, 1, 0});
    writeFile(dir.file("bear.mdl"), file.bytes);
    CurrentFolder here(dir.path());
    const CommandOutcome text = runCaptured(runMdl2dff, {"--list", "bear.mdl"});
    EXPECT_EQ(text.status, kMdl2dffSuccess) << text.err;
    EXPECT_EQ(text.out,
              "bear.mdl: 3 models\n"
              "  0 \"B\\xe4r\" B\xC3\xA4r.dff: 1 mesh, 3 vertices, 1 triangle, skinned; 2 "
              "textures \"fur\", \"B\\xe4r_eyes\"\n"
              "  1 \"tree\" tree.dff: 1 mesh, 3 vertices, 1 triangle; 1 texture \"stone\"\n"
              "  2 (model 0 again)\n");
    const json listed = json::parse(runCaptured(runMdl2dff, {"--list", "--json", "bear.mdl"}).out);
    EXPECT_EQ(listed[0]["models"][0]["name"], "B\u00E4r") << "each byte its character";
    EXPECT_EQ(listed[0]["models"][0]["file"], "B\u00E4r.dff") << "the file name, as UTF-8";
    EXPECT_EQ(listed[0]["models"][0]["textures"][1], "B\u00E4r_eyes");
    EXPECT_TRUE(listed[0]["models"][0]["skinned"].get<bool>());
    EXPECT_EQ(listed[0]["models"][2], json::parse(R"({"index": 2, "sameAs": 0})"));
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"bear.mdl"});
}

TEST_F(Mdl2dffNames, ListTakesNoOptionOfWriting) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--list", "-o", "out", "game"},
          std::vector<std::string>{"--list", "--gltf", "game"},
          std::vector<std::string>{"--list", "-n", "game"}}) {
        const CommandOutcome refused = run(arguments);
        EXPECT_EQ(refused.status, kMdl2dffUsageError);
        EXPECT_EQ(refused.err.find("mdl2dff: " + arguments[1] +
                                   " does not go with --list, which writes nothing\n"),
                  0u)
            << refused.err;
    }
    const CommandOutcome alone = run({"--json", "game"});
    EXPECT_EQ(alone.status, kMdl2dffUsageError);
    EXPECT_EQ(alone.err.find("mdl2dff: --json goes with --list\n"), 0u);
}

}  // namespace
