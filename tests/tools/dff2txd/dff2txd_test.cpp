// dff2txd: arguments, the dictionaries it writes of any model file, what it says and what a
// failure leaves.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixtures/model_file_builder.h"
#include "fixtures/picture_clumps.h"
#include "fixtures/rw_sections.h"
#include "fixtures/texture_pictures.h"
#include "samples/sample_model.h"
#include "samples/sample_pictures.h"
#include "tests/support/test_support.h"
#include "tests/tools/common/command_runs.h"
#include "tools/dff2txd/dff2txd_command.h"
#include "tools/mdl2dff/mdl2dff_command.h"
#include "txd/texture_dictionary_section.h"

namespace {

CommandOutcome run(const std::vector<std::string>& arguments) {
    return runCaptured(runDff2txd, arguments);
}

const char kUsage[] =
    "usage: dff2txd [-o DIR] [-q] [-r] --textures DIR [--txd-platform d3d8|d3d9]\n"
    "               [--texture-format dxt|8888] FILE.dff|FOLDER...\n";

struct UsageCase {
    std::string name;
    std::vector<std::string> arguments;
    std::string problem;
};

class Dff2txdUsage : public testing::TestWithParam<UsageCase> {};

TEST_P(Dff2txdUsage, IsRefusedWithTheUsage) {
    const CommandOutcome result = run(GetParam().arguments);
    EXPECT_EQ(result.status, kDff2txdUsageError);
    EXPECT_EQ(result.err, "dff2txd: " + GetParam().problem + "\n" + kUsage);
    EXPECT_EQ(result.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Dff2txdUsage,
    testing::Values(UsageCase{"NoFile", {"--textures", "t"}, "no input file"},
                    UsageCase{"NoTextureFolder", {"a.dff"}, "no texture folder (--textures DIR)"},
                    UsageCase{"OtherPlatform",
                              {"--textures", "t", "--txd-platform", "xbox", "a.dff"},
                              "--txd-platform needs d3d8 or d3d9"},
                    UsageCase{"Near",
                              {"--texture", "t", "a.dff"},
                              "unknown option '--texture' (did you mean '--textures'?)"}),
    CaseName());

TEST(Dff2txd, HelpStartsWithTheUsage) {
    const CommandOutcome help = run({"--help"});
    EXPECT_EQ(help.status, kDff2txdSuccess);
    EXPECT_EQ(help.out.rfind(kUsage, 0), 0u);
}

class Dff2txdFiles : public testing::Test {
  protected:
    void SetUp() override {
        makeFolder(textures);
        ASSERT_TRUE(writeSamplePictures(textures));
        const std::string model = dir.file("figure.mdl");
        writeFile(model, fixture::buildModelFile(sampleFigure()).compressed());
        const CommandOutcome converted =
            runCaptured(runMdl2dff, {"-q", "--textures", textures, "-o", dir.path(), model});
        ASSERT_EQ(converted.status, kMdl2dffSuccess) << converted.err;
    }

    RwTextureDictionarySection dictionaryAt(const std::string& path) {
        RwTextureDictionarySection dictionary;
        readTextureDictionaryFile(path.c_str(), dictionary);
        return dictionary;
    }

    TempDir dir;
    const std::string textures = dir.file("textures");
    const std::string out = dir.file("out");
};

TEST_F(Dff2txdFiles, MakeTheDictionaryThatMdl2dffMakesOfOurModels) {
    const CommandOutcome result = run({"--textures", textures, "-o", out, dir.file("figure.dff")});
    EXPECT_EQ(result.status, kDff2txdSuccess) << result.err;
    EXPECT_EQ(result.out, out + "/figure.txd\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(readFile(out + "/figure.txd"), readFile(dir.file("figure.txd")));
}

TEST_F(Dff2txdFiles, TakeTheVersionAndPlatformOfTheModelFile) {
    // The model's first header says 3.4.0.3: a game of a library before 3.5 reads it.
    Bytes model = readFile(dir.file("figure.dff"));
    const uint32_t older = 0x1003FFFF;
    std::memcpy(model.data() + 8, &older, 4);
    writeFile(dir.file("older.dff"), model);
    ASSERT_EQ(run({"-q", "--textures", textures, "-o", out, dir.file("older.dff")}).status,
              kDff2txdSuccess);
    RwTextureDictionarySection dictionary = dictionaryAt(out + "/older.txd");
    EXPECT_EQ(dictionary.stamp, older);
    EXPECT_EQ(dictionary.deviceId, kTxdDeviceDirect3D8);
    ASSERT_EQ(dictionary.textures.size(), 3u);
    EXPECT_EQ(dictionary.textures[0].stamp, older);
    EXPECT_EQ(dictionary.textures[0].record.platform, kTxdPlatformDirect3D8);

    // Unless told otherwise.
    ASSERT_EQ(run({"-q", "--textures", textures, "--txd-platform", "d3d9", "-o", out,
                   dir.file("older.dff")})
                  .status,
              kDff2txdSuccess);
    dictionary = dictionaryAt(out + "/older.txd");
    EXPECT_EQ(dictionary.stamp, older);
    EXPECT_EQ(dictionary.deviceId, kTxdDeviceDirect3D9);
}

TEST_F(Dff2txdFiles, NameTheTexturesOfMaterialEffectsToo) {
    // A material textured "diffuse" with a bump map ("bump", "bump2") and an environment
    // map ("env").
    RwClumpSection clump = fixture::singleGeometryClump(fixture::fullGeometry());
    MemoryOutStream written;
    clump.write(written);
    writeFile(dir.file("effects.dff"), written.bytes());
    for (const char* name : {"diffuse", "bump", "env"}) {
        ASSERT_TRUE(fixture::writePicture(
            textures + "/" + name + ".png",
            fixture::checkerboard(8, 8, 2, {0, 0, 0, 255}, {255, 255, 255, 255}),
            fixture::PictureFormat::kPng));
    }
    const CommandOutcome result =
        run({"-q", "--textures", textures, "-o", out, dir.file("effects.dff")});
    EXPECT_EQ(result.status, kDff2txdSuccess);
    std::vector<std::string> names;
    for (const RwTextureNativeSection& texture : dictionaryAt(out + "/effects.txd").textures) {
        names.push_back(texture.name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"diffuse", "bump", "env"}));
    EXPECT_EQ(result.err, "dff2txd: " + dir.file("effects.dff") +
                              ": warning: texture \"bump2\": no picture bump2.png, .tga, .bmp, "
                              ".jpg or .jpeg in " +
                              textures + "\n");
}

TEST_F(Dff2txdFiles, OfAFolderTreeMirrorItUnderTheOutputFolder) {
    makeFolder(dir.file("models"));
    makeFolder(dir.file("models/cars"));
    const Bytes model = readFile(dir.file("figure.dff"));
    writeFile(dir.file("models/a.dff"), model);
    writeFile(dir.file("models/cars/b.DFF"), model);
    writeFile(dir.file("models/notes.txt"), textBytes("not a model"));
    const CommandOutcome result =
        run({"-r", "--textures", textures, "-o", out, dir.file("models")});
    EXPECT_EQ(result.status, kDff2txdSuccess) << result.err;
    EXPECT_EQ(result.out, out + "/a.txd\n" + out + "/cars/b.txd\n");
    EXPECT_EQ(readFile(out + "/cars/b.txd"), readFile(dir.file("figure.txd")));

    // Two inputs of one name meet in one dictionary, which holds the last.
    const CommandOutcome again =
        run({"-q", "--textures", textures, "-o", out, dir.file("models/a.dff"),
             dir.file("models/../models/a.dff")});
    EXPECT_EQ(again.err, "dff2txd: " + dir.file("models/../models/a.dff") +
                             ": warning: replaces what " + dir.file("models/a.dff") + " wrote to " +
                             out + "/a.txd\n");
}

TEST_F(Dff2txdFiles, GoOnAfterAFileThatDoesNotRead) {
    writeFile(dir.file("broken.dff"), textBytes("not a model"));
    const CommandOutcome result =
        run({"--textures", textures, "-o", out, dir.file("broken.dff"), dir.file("figure.dff")});
    EXPECT_EQ(result.status, kDff2txdFailure);
    EXPECT_EQ(result.out, out + "/figure.txd\n");
    EXPECT_EQ(result.err, "dff2txd: " + dir.file("broken.dff") +
                              ": failed reading 12 Byte from file "
                              "(file cut short: it has 11 bytes, and its data needs 12)\n");
    EXPECT_EQ(namedEntries(out), std::vector<std::string>{"figure.txd"});
}

}  // namespace
