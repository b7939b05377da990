// mdl2dff --preview: a picture beside each model file, and a picture that fails its model.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/model_file_builder.h"
#include "pictures/model_preview.h"
#include "tests/pictures/png_reading.h"
#include "tests/support/test_support.h"
#include "tests/tools/common/command_runs.h"
#include "tools/mdl2dff/mdl2dff_command.h"

namespace {

class Mdl2dffPreview : public testing::Test {
  protected:
    std::string modelFile(const std::vector<std::string>& names) {
        writeFile(dir.file("in.mdl"),
                  fixture::buildModelFile(fixture::triangleModels(names)).compressed());
        return dir.file("in.mdl");
    }

    CommandOutcome run(const std::vector<std::string>& arguments) {
        return runCaptured(runMdl2dff, arguments);
    }

    TempDir dir;
};

TEST_F(Mdl2dffPreview, WritesAPictureBesideEachModel) {
    const std::string in = modelFile({"tree", "rock"});
    const std::string out = dir.file("out");
    const CommandOutcome result = run({"--preview", "-o", out, in});
    EXPECT_EQ(result.status, kMdl2dffSuccess) << result.err;
    EXPECT_EQ(result.out, out + "/tree.dff\n" + out + "/tree.png\n" + out + "/rock.dff\n" + out +
                              "/rock.png\n");
    for (const char* name : {"tree.png", "rock.png"}) {
        const PngFile png = readPng(out + "/" + name);
        ASSERT_TRUE(png.read) << name;
        EXPECT_EQ(png.image.width, 512u);
        EXPECT_FALSE(png.alpha);
    }

    const CommandOutcome quiet = run({"--preview", "-q", "-o", dir.file("quiet"), in});
    EXPECT_EQ(quiet.out, "");
    EXPECT_EQ(folderEntries(dir.file("quiet")),
              (std::vector<std::string>{"rock.dff", "rock.png", "tree.dff", "tree.png"}));
}

TEST_F(Mdl2dffPreview, APictureThatCannotBeWrittenFailsItsModel) {
    const std::string in = modelFile({"tree", "rock"});
    makeFolder(dir.file("tree.png"));
    const CommandOutcome result = run({"--preview", "-q", "-o", dir.path(), in});
    EXPECT_EQ(result.status, kMdl2dffFailure);
    EXPECT_EQ(result.err, "mdl2dff: " + in + ": " + dir.file("tree.png") +
                              " exists and is not a regular file\n");
    EXPECT_TRUE(fileExists(dir.file("tree.dff")));
    EXPECT_FALSE(fileExists(dir.file("rock.dff"))) << "the first failure ends the file's run";
}

TEST(PreviewPath, IsTheModelsWithThePictureExtension) {
    EXPECT_EQ(std::string(previewPathFor(RsString("out/tree.dff")).text()), "out/tree.png");
    EXPECT_EQ(std::string(previewPathFor(RsString("a.dff.dff")).text()), "a.dff.png");
    EXPECT_EQ(std::string(previewPathFor(RsString("noext")).text()), "noext.png");
}

}  // namespace
