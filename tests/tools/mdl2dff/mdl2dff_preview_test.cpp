// mdl2dff --preview: a picture beside each model file, a picture that fails its model, and
// the picture module that the program loads for them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fixtures/model_file_builder.h"
#include "pictures/clump_file.h"
#include "pictures/model_preview.h"
#include "render/clump_renderer.h"
#include "render/render_textures.h"
#include "samples/sample_model.h"
#include "samples/sample_pictures.h"
#include "tests/pictures/png_reading.h"
#include "tests/support/test_support.h"
#include "tests/tools/common/command_runs.h"
#include "tools/mdl2dff/mdl2dff_command.h"
#include "tools/mdl2dff/preview_loader.h"

namespace {

// Each test gets a temporary folder of its own and the picture module of the build. The module's
// path is set through a static call, so it is shared by the whole process: SetUp points it at the
// build's module, and a test that needs another one sets it again in its body, before it calls
// run().
class Mdl2dffPreview : public testing::Test {
  protected:
    // The command runs inside this test's executable, far from the bin/ of the build.
    void SetUp() override { PreviewLoader::useModule(PREVIEW_MODULE_PATH); }
    // The setting outlives the test object, so without this reset a path set by one test, such as
    // the one under nowhere/, would still be there for later tests in the executable.
    void TearDown() override { PreviewLoader::useModule(""); }

    // The file name is fixed, so a second call in one test would replace the first file. The order
    // of `names` is the order of the models, which the expected output lines rely on.
    std::string modelFile(const std::vector<std::string>& names) {
        writeFile(dir.file("in.mdl"),
                  fixture::buildModelFile(fixture::triangleModels(names)).compressed());
        return dir.file("in.mdl");
    }

    // Runs the command in this process, which is why the module chosen with useModule applies to
    // it. A program started through runScript does not see that setting.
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
    // The lines follow the models of the file, and each model's picture comes directly after its
    // .dff.
    EXPECT_EQ(result.out, out + "/tree.dff\n" + out + "/tree.png\n" + out + "/rock.dff\n" + out +
                              "/rock.png\n");
    for (const char* name : {"tree.png", "rock.png"}) {
        const PngFile png = readPng(out + "/" + name);
        // ASSERT, because the image's fields say nothing about a picture that could not be read.
        ASSERT_TRUE(png.read) << name;
        EXPECT_EQ(png.image.width, 512u);
        EXPECT_FALSE(png.alpha);
    }

    const CommandOutcome quiet = run({"--preview", "-q", "-o", dir.file("quiet"), in});
    EXPECT_EQ(quiet.out, "");
    // The listing is in order of name, so rock comes before tree here although tree is the first
    // model.
    EXPECT_EQ(folderEntries(dir.file("quiet")),
              (std::vector<std::string>{"rock.dff", "rock.png", "tree.dff", "tree.png"}));
}

// With --textures, as dffrender --textures draws the model: the same pixels.
TEST_F(Mdl2dffPreview, DrawsTheTexturesOfTheFolderAsDffrenderDoes) {
    const std::string textures = dir.file("textures");
    makeFolder(textures);
    ASSERT_TRUE(writeSamplePictures(textures));
    writeFile(dir.file("figure.mdl"), fixture::buildModelFile(sampleFigure()).compressed());
    const std::string out = dir.file("out");
    const CommandOutcome result =
        run({"-q", "--preview", "--textures", textures, "-o", out, dir.file("figure.mdl")});
    EXPECT_EQ(result.status, kMdl2dffSuccess) << result.err;
    const CommandOutcome plain =
        run({"-q", "--preview", "-o", dir.file("plain"), dir.file("figure.mdl")});
    EXPECT_EQ(plain.status, kMdl2dffSuccess) << plain.err;

    const PngFile textured = readPng(out + "/figure.png");
    ASSERT_TRUE(textured.read);
    RenderOptions options;
    const RenderTextures pictures = RenderTextures::ofFolder(textures);
    options.textures = &pictures;
    ClumpRenderer renderer;
    EXPECT_EQ(textured.image.pixels,
              ClumpFile((out + "/figure.dff").c_str()).draw(0, renderer, options).pixels);
    EXPECT_NE(textured.image.pixels, readPng(dir.file("plain/figure.png")).image.pixels);

    // A texture the folder lacks is said once, by the dictionary beside the model.
    std::remove((textures + "/hat.png").c_str());
    const CommandOutcome lacking =
        run({"-q", "--preview", "--textures", textures, "-o", out, dir.file("figure.mdl")});
    EXPECT_EQ(lacking.status, kMdl2dffSuccess) << lacking.err;
    EXPECT_EQ(lacking.err, "mdl2dff: " + out +
                               "/figure.txd: warning: texture \"hat\": no picture hat.png, .tga, "
                               ".bmp, .jpg or .jpeg in " +
                               textures + "\n");
}

TEST_F(Mdl2dffPreview, APictureThatCannotBeWrittenFailsItsModel) {
    const std::string in = modelFile({"tree", "rock"});
    // A folder that already has the picture's name makes the write fail for every user, the
    // superuser included, which taking away permissions would not do.
    makeFolder(dir.file("tree.png"));
    const CommandOutcome result = run({"--preview", "-q", "-o", dir.path(), in});
    EXPECT_EQ(result.status, kMdl2dffFailure);
    EXPECT_EQ(result.err, "mdl2dff: " + in + ": " + dir.file("tree.png") +
                              " exists and is not a regular file\n");
    // The .dff is written before the picture, so it stays even though its model counts as failed.
    EXPECT_TRUE(fileExists(dir.file("tree.dff")));
    EXPECT_FALSE(fileExists(dir.file("rock.dff"))) << "the first failure ends the file's run";
}

TEST_F(Mdl2dffPreview, AMissingModuleIsSaidBeforeAnythingIsWritten) {
    const std::string in = modelFile({"tree"});
    PreviewLoader::useModule(dir.file("nowhere/vorlen-preview.so"));
    const CommandOutcome result = run({"--preview", "-o", dir.file("out"), in});
    EXPECT_EQ(result.status, kMdl2dffFailure);
    // rfind with position 0 matches at the start of the text or not at all, so this is a test for
    // a prefix. What follows the colon is the system's own reason, which differs between systems
    // and is left unchecked.
    EXPECT_EQ(result.err.rfind("mdl2dff: --preview is not available: the picture module cannot "
                               "be loaded (" +
                                   dir.file("nowhere/vorlen-preview.so") + ": ",
                               0),
              0u)
        << result.err;
    EXPECT_FALSE(fileExists(dir.file("out"))) << "nothing is made for a run that cannot be done";
}

TEST_F(Mdl2dffPreview, ALibraryThatIsNoPictureModuleIsRefused) {
    const std::string in = modelFile({"tree"});
    // A shared object that every program has, without the module's entry.
    PreviewLoader::useModule("libm.so.6");
    const CommandOutcome result = run({"--preview", "-o", dir.path(), in});
    EXPECT_EQ(result.status, kMdl2dffFailure);
    EXPECT_EQ(result.err,
              "mdl2dff: --preview is not available: libm.so.6 is not the picture "
              "module of this mdl2dff\n");
}

// The built program finds its module from its own place, bin/../lib/...: a copy elsewhere
// has none, and converts as long as it is not asked for pictures.
TEST_F(Mdl2dffPreview, TheProgramFindsItsModuleFromItsOwnPlace) {
    const std::string in = modelFile({"tree"});
    makeFolder(dir.file("bin"));
    const CommandOutcome built = runScript(
        dir.path(), std::string("'") + MDL2DFF_PATH + "' -q --preview -o built '" + in + "'");
    EXPECT_EQ(built.status, kMdl2dffSuccess) << built.err;
    EXPECT_TRUE(fileExists(dir.file("built/tree.png")));

    // The status of a script is that of its last command, so the status of the --preview run has
    // to be echoed. The semicolon after it lets the plain conversion run although the first one
    // failed.
    const CommandOutcome moved =
        runScript(dir.path(), std::string("cp '") + MDL2DFF_PATH +
                                  "' bin/mdl2dff && bin/mdl2dff -q "
                                  "--preview -o moved '" +
                                  in +
                                  "'; echo \"status $?\"; bin/mdl2dff -q -o "
                                  "plain '" +
                                  in + "'");
    // Both runs are quiet, so the echoed status is all that reaches standard output.
    EXPECT_EQ(moved.out, "status 1\n");
    EXPECT_EQ(moved.err.rfind("mdl2dff: --preview is not available: the picture module cannot "
                              "be loaded (",
                              0),
              0u)
        << moved.err;
    EXPECT_FALSE(fileExists(dir.file("moved")));
    EXPECT_TRUE(fileExists(dir.file("plain/tree.dff")));
}

// The last extension alone is replaced: "a.dff.dff" gives "a.dff.png", not "a.png". A name without
// an extension gets .png added.
TEST(PreviewPath, IsTheModelsWithThePictureExtension) {
    EXPECT_EQ(std::string(previewPathFor(RsString("out/tree.dff")).text()), "out/tree.png");
    EXPECT_EQ(std::string(previewPathFor(RsString("a.dff.dff")).text()), "a.dff.png");
    EXPECT_EQ(std::string(previewPathFor(RsString("noext")).text()), "noext.png");
}

}  // namespace
