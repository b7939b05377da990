// mdl2dff --textures: the texture dictionary beside each model, made of the pictures its
// materials name, and the sample's dictionaries pinned by their SHA-256.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "fixtures/model_file_builder.h"
#include "fixtures/texture_pictures.h"
#include "samples/sample_model.h"
#include "samples/sample_pictures.h"
#include "tests/support/sha256.h"
#include "tests/support/test_support.h"
#include "tests/tools/common/command_runs.h"
#include "tools/mdl2dff/mdl2dff_command.h"
#include "txd/texture_dictionary_section.h"

namespace {

class Mdl2dffTextures : public testing::Test {
  protected:
    void SetUp() override {
        makeFolder(textures);
        ASSERT_TRUE(writeSamplePictures(textures));
        writeFile(model, fixture::buildModelFile(sampleFigure()).compressed());
    }

    CommandOutcome convert(std::vector<std::string> options) {
        options.insert(options.end(), {"--textures", textures, "-o", out, model});
        return runCaptured(runMdl2dff, options);
    }

    TempDir dir;
    const std::string textures = dir.file("textures");
    const std::string out = dir.file("out");
    const std::string model = dir.file("figure.mdl");
};

std::vector<std::string> textureNames(const RwTextureDictionarySection& dictionary) {
    std::vector<std::string> names;
    for (const RwTextureNativeSection& texture : dictionary.textures) {
        names.push_back(texture.name() + " " + texelFormatName(texture.texelFormat()));
    }
    return names;
}

TEST_F(Mdl2dffTextures, WriteTheDictionaryOfEachModelBesideIt) {
    const CommandOutcome result = convert({});
    EXPECT_EQ(result.status, kMdl2dffSuccess) << result.err;
    EXPECT_EQ(result.out, out + "/figure.dff\n" + out + "/figure.txd\n");
    EXPECT_EQ(result.err, "mdl2dff: 1 file, 1 model written, 0 files failed\n");
    RwTextureDictionarySection dictionary;
    readTextureDictionaryFile((out + "/figure.txd").c_str(), dictionary);
    EXPECT_TRUE(dictionary.problems.empty());
    EXPECT_EQ(dictionary.deviceId, kTxdDeviceDirect3D9);
    EXPECT_EQ(textureNames(dictionary),
              (std::vector<std::string>{"figure_cloth DXT1", "figure_skin DXT1", "hat DXT5"}));

    // Without --textures, nothing but the model.
    const CommandOutcome plain = runCaptured(runMdl2dff, {"-q", "-o", dir.file("plain"), model});
    EXPECT_EQ(plain.status, kMdl2dffSuccess);
    EXPECT_EQ(namedEntries(dir.file("plain")), std::vector<std::string>{"figure.dff"});
}

TEST_F(Mdl2dffTextures, AreWrittenForTheReleaseOfTheModels) {
    // Before 3.5, Direct3D 8, unless told otherwise.
    ASSERT_EQ(convert({"-q", "--rw-version", "3.4.0.3"}).status, kMdl2dffSuccess);
    RwTextureDictionarySection dictionary;
    readTextureDictionaryFile((out + "/figure.txd").c_str(), dictionary);
    EXPECT_EQ(dictionary.stamp, 0x1003FFFFu);
    EXPECT_EQ(dictionary.deviceId, kTxdDeviceDirect3D8);
    ASSERT_EQ(dictionary.textures.size(), 3u);
    EXPECT_EQ(dictionary.textures[2].stamp, 0x1003FFFFu);
    EXPECT_EQ(dictionary.textures[2].record.platform, kTxdPlatformDirect3D8);

    ASSERT_EQ(convert({"-q", "--rw-version", "3.4.0.3", "--txd-platform", "d3d9"}).status,
              kMdl2dffSuccess);
    readTextureDictionaryFile((out + "/figure.txd").c_str(), dictionary);
    EXPECT_EQ(dictionary.stamp, 0x1003FFFFu);
    EXPECT_EQ(dictionary.deviceId, kTxdDeviceDirect3D9);
}

TEST_F(Mdl2dffTextures, SayWhatTheyLeaveOutOnceTheDictionaryIsInPlace) {
    std::remove((textures + "/hat.png").c_str());
    writeFile(textures + "/figure_skin.png", textBytes("not a picture"));
    const CommandOutcome result = convert({"-q"});
    EXPECT_EQ(result.status, kMdl2dffSuccess);
    EXPECT_EQ(result.out, "");
    const std::string txd = out + "/figure.txd";
    EXPECT_EQ(result.err, "mdl2dff: " + txd + ": warning: texture \"figure_skin\": the picture " +
                              textures +
                              "/figure_skin.png does not decode (unknown image type); left out\n"
                              "mdl2dff: " +
                              txd +
                              ": warning: texture \"hat\": no picture hat.png, .tga, "
                              ".bmp, .jpg or .jpeg in " +
                              textures + "\n");
    RwTextureDictionarySection dictionary;
    readTextureDictionaryFile(txd.c_str(), dictionary);
    EXPECT_EQ(textureNames(dictionary), std::vector<std::string>{"figure_cloth DXT1"});
}

TEST_F(Mdl2dffTextures, ThatCannotBeWrittenNeverCostTheModel) {
    makeFolder(out);
    makeFolder(out + "/figure.txd");
    const CommandOutcome result = convert({});
    EXPECT_EQ(result.status, kMdl2dffSuccess);
    EXPECT_EQ(result.out, out + "/figure.dff\n");
    EXPECT_EQ(result.err, "mdl2dff: " + model +
                              ": warning: model \"figure\": no texture "
                              "dictionary: " +
                              out +
                              "/figure.txd exists and is not a regular file\n"
                              "mdl2dff: 1 file, 1 model written, 0 files failed; 1 texture "
                              "dictionary not written\n");
}

TEST_F(Mdl2dffTextures, OfAFolderThatCannotBeReadWriteNothing) {
    const CommandOutcome result =
        runCaptured(runMdl2dff, {"--textures", dir.file("none"), "-o", out, model});
    EXPECT_EQ(result.status, kMdl2dffFailure);
    EXPECT_EQ(result.err, "mdl2dff: failed to read the texture folder " + dir.file("none") + " (" +
                              noSuchFileReason() + ")\n");
    EXPECT_FALSE(fileExists(out));
}

// The sample's dictionary, as users make it: a row's hash is changed on purpose only, when
// the layout, the encoder, the filtering of the mipmaps or the sample's pictures change.
struct PinnedCase {
    std::string name;
    std::vector<std::string> options;
    const char* sha256;
};

void PrintTo(const PinnedCase& row, std::ostream* out) {
    *out << row.name;
}

class Mdl2dffSampleDictionary : public Mdl2dffTextures,
                                public testing::WithParamInterface<PinnedCase> {};

TEST_P(Mdl2dffSampleDictionary, HasTheBytesPinned) {
    std::vector<std::string> options = GetParam().options;
    options.push_back("-q");
    const CommandOutcome result = convert(options);
    ASSERT_EQ(result.status, kMdl2dffSuccess) << result.err;
    const Bytes written = readFile(out + "/figure.txd");
    EXPECT_EQ(sha256(written), GetParam().sha256)
        << "The sample's dictionary (" << written.size() << " bytes) changed";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Mdl2dffSampleDictionary,
    testing::Values(PinnedCase{"Direct3D9Dxt",
                               {},
                               "7c6937337d6204ffb7ea665b0a506b407e3ba7421218c3af906a842b66c3351c"},
                    PinnedCase{"Direct3D8Dxt",
                               {"--txd-platform", "d3d8"},
                               "3151a4f9b74f6406dbbbc3b86d458f830313e22d66a45d9b91038e94952fe43a"},
                    PinnedCase{"Direct3D9In8888",
                               {"--texture-format", "8888"},
                               "fdc3743883609834c9d798fbe9431409359d96bcee0d9cd23533760598e3edfa"},
                    PinnedCase{"Direct3D8In8888",
                               {"--txd-platform", "d3d8", "--texture-format", "8888"},
                               "5c8b35dcc6cfaefd15e06f039b231d231afd4e9314aecfe96cc93f8211f5d18b"}),
    CaseName());

}  // namespace
