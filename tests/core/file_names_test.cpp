// The names of the files made from model names: one name on every platform, and one that
// every platform can hold.
#include "core/file_names.h"

#include <gtest/gtest.h>

#include <string>

#include "core/file_paths.h"
#include "tests/support/test_support.h"

namespace {

struct NameCase {
    std::string name;
    std::string model;  // the bytes of the model's name
    std::string file;   // UTF-8
};

class FileNames : public testing::TestWithParam<NameCase> {};

TEST_P(FileNames, AreSafeEverywhere) {
    EXPECT_EQ(outputFileNameFor(RsString(GetParam().model.c_str())).text(), GetParam().file);
}

INSTANTIATE_TEST_SUITE_P(
    ModelNames, FileNames,
    testing::Values(NameCase{"Plain", "lamp", "lamp.dff"}, NameCase{"Empty", "", ".dff"},
                    NameCase{"Windows1252", "B\xE4renfell", "B\xC3\xA4renfell.dff"},
                    NameCase{"Windows1252Upper", "\x80uro \x9F", "\xE2\x82\xACuro \xC5\xB8.dff"},
                    // Bytes that are also UTF-8 are still the game's code page, as on Windows.
                    NameCase{"LooksLikeUtf8", "B\xC3\xA4r", "B\xC3\x83\xC2\xA4r.dff"},
                    NameCase{"NoCharacterInWindows1252",
                             "a\x81\x8D\x8F\x90\x9D"
                             "b",
                             "a_____b.dff"},
                    NameCase{"ControlCharacters", "tab\there\n\x1B[31m\x7F", "tab_here__[31m_.dff"},
                    NameCase{"Separators", "../a\\b", ".._a_b.dff"},
                    NameCase{"RefusedByWindows", "a<b>c:d\"e|f?g*h", "a_b_c_d_e_f_g_h.dff"},
                    NameCase{"TrailingDot", "a.", "a_.dff"},
                    NameCase{"TrailingDotsAndSpaces", "a. . ", "a____.dff"},
                    NameCase{"InnerDotsAndSpaces", " a. b.c", " a. b.c.dff"},
                    NameCase{"OnlyDots", "..", "__.dff"}, NameCase{"Device", "CON", "CON_.dff"},
                    NameCase{"DeviceInLowerCase", "nul.txt", "nul_.txt.dff"},
                    NameCase{"DeviceInMixedCase", "Aux.a.b", "Aux_.a.b.dff"},
                    NameCase{"Printer", "PRN", "PRN_.dff"},
                    NameCase{"SerialPort", "com1", "com1_.dff"},
                    NameCase{"SerialPortNine", "COM9.x", "COM9_.x.dff"},
                    NameCase{"ParallelPort", "LPT5", "LPT5_.dff"},
                    NameCase{"SuperscriptPort", "COM\xB9", "COM\xC2\xB9_.dff"},
                    NameCase{"SuperscriptParallelPort", "lpt\xB3", "lpt\xC2\xB3_.dff"},
                    NameCase{"ConsoleIn", "CONIN$", "CONIN$_.dff"},
                    NameCase{"ConsoleOut", "conout$.x", "conout$_.x.dff"},
                    // Only the whole part before the first dot is a device name.
                    NameCase{"PortZero", "COM0", "COM0.dff"},
                    NameCase{"PortTen", "COM10", "COM10.dff"},
                    NameCase{"Longer", "CONSOLE", "CONSOLE.dff"},
                    NameCase{"DeviceAfterADot", "a.CON", "a.CON.dff"},
                    // The trailing dot goes first, so "CON." is no device name any more.
                    NameCase{"DeviceWithTrailingDot", "CON.", "CON_.dff"},
                    NameCase{"DeviceWithTrailingSpace", "NUL ", "NUL_.dff"}),
    CaseName());

TEST(FileNames, TakeTheirExtensionAndFolder) {
    EXPECT_STREQ(outputFileNameFor(RsString("CON"), "png").text(), "CON_.png");
    EXPECT_STREQ(outputPathFor("a/b", RsString("c/d\\e")).text(), "a/b/c_d_e.dff")
        << "only the name is changed";
    EXPECT_STREQ(outputPathFor("a/", RsString("x")).text(), "a/x.dff") << "one separator";
    EXPECT_STREQ(outputPathFor("", RsString("x")).text(), "x.dff");
    EXPECT_STREQ(outputPathFor(nullptr, RsString("x")).text(), "x.dff");
    const std::string longName(300, 'n');
    EXPECT_EQ(std::string(outputPathFor("/o", RsString(longName.c_str())).text()),
              "/o/" + longName + ".dff");
}

// The files made beside a model file, and the parts of paths they are made from.
TEST(FilePaths, NameTheFilesBesideAModel) {
    EXPECT_STREQ(besideModelPath(RsString("out/tree.dff"), "png").text(), "out/tree.png");
    EXPECT_STREQ(besideModelPath(RsString("a.dff.dff"), "glb").text(), "a.dff.glb")
        << "only the model extension goes";
    EXPECT_STREQ(besideModelPath(RsString("noext"), "png").text(), "noext.png");
    EXPECT_STREQ(besideModelPath(RsString(".dff"), "gltf").text(), ".gltf")
        << "the model without a name";
    EXPECT_STREQ(besideModelPath(RsString("x.DFF"), "png").text(), "x.DFF.png")
        << "the programs write .dff; another case is another file's";

    // What dff2gltf, dffrender and dff2txd make of a model file in another folder: the same
    // name as mdl2dff gives the files beside the model, the unnamed model's included.
    EXPECT_EQ(outputNameOfModelFile("models/Hero.DFF", "glb"), "Hero.glb");
    EXPECT_EQ(outputNameOfModelFile("models/.dff", "glb"), ".glb") << "the model without a name";
    EXPECT_EQ(outputNameOfModelFile(".DFF", "png"), ".png");
    EXPECT_EQ(outputNameOfModelFile("models/.dff.dff", "txd"), ".dff.txd");
    EXPECT_EQ(outputNameOfModelFile("models/.hidden", "txd"), ".hidden.txd");

    EXPECT_EQ(fileStem("models/sub/Hero.dff"), "Hero");
    EXPECT_EQ(fileStem("a.b.dff"), "a.b");
    EXPECT_EQ(fileStem("models/.dff"), ".dff") << "a leading dot starts the name";
    EXPECT_EQ(fileStem("plain"), "plain");
    EXPECT_EQ(joinedPath("", "x"), "x");
    EXPECT_EQ(joinedPath("dir/", "x"), "dir/x");
#ifdef _WIN32
    EXPECT_EQ(fileStem("models\\sub/Hero.dff"), "Hero") << "either separator";
    EXPECT_EQ(joinedPath("game\\models", "x"), "game\\models\\x");
    EXPECT_EQ(nativeSeparators("game\\models/W/B.mdl"), "game\\models\\W\\B.mdl");
#else
    EXPECT_EQ(fileStem("models\\Hero.dff"), "models\\Hero") << "a backslash is a character";
    EXPECT_EQ(joinedPath("game/models", "x"), "game/models/x");
    EXPECT_EQ(nativeSeparators("a\\b/c"), "a\\b/c");
#endif
}

}  // namespace
