// dff2gltf: arguments, the files it writes, what it says and what a failure leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fixtures/picture_clumps.h"
#include "stream/file_stream.h"
#include "tests/rw/check_cases.h"
#include "tests/rw/section_bytes.h"
#include "tests/support/test_support.h"
#include "tests/tools/common/command_runs.h"
#include "tools/dff2gltf/dff2gltf_command.h"
#include "txd/dictionary_builder.h"
#include "txd/texture_dictionary_section.h"

namespace {

// Calls the command function in this process with the default UTF-8 terminal setting, so no shell
// takes part in reading the arguments.
CommandOutcome run(const std::vector<std::string>& arguments) {
    return runCaptured(runDff2gltf, arguments);
}

const char kUsage[] =
    "usage: dff2gltf [-o DIR] [-q] [-r] [--separate] [--textures DIR | --txd FILE] [--z-up]\n"
    "                FILE.dff|FOLDER...\n";

// The problem is given without the "dff2gltf: " before it and the line break after it, which the
// test adds.
struct UsageCase {
    std::string name;
    std::vector<std::string> arguments;
    std::string problem;
};

class Dff2gltfUsage : public testing::TestWithParam<UsageCase> {};

// A refused command line says so on the error stream alone and leaves standard output empty, so a
// script that reads the printed paths gets none.
TEST_P(Dff2gltfUsage, IsRefusedWithTheUsage) {
    const CommandOutcome result = run(GetParam().arguments);
    EXPECT_EQ(result.status, kDff2gltfUsageError);
    EXPECT_EQ(result.err, "dff2gltf: " + GetParam().problem + "\n" + kUsage);
    EXPECT_EQ(result.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Dff2gltfUsage,
    testing::Values(
        UsageCase{"NoFile", {}, "no input file"},
        UsageCase{"OutputWithoutFolder", {"a.dff", "-o"}, "-o needs a folder"},
        UsageCase{"EmptyTextureFolder", {"a.dff", "--textures="}, "--textures needs a folder"},
        UsageCase{
            "EmptyDictionary", {"a.dff", "--txd="}, "--txd needs a texture dictionary (.txd)"},
        UsageCase{"TexturesAndTxd",
                  {"a.dff", "--txd", "a.txd", "--textures", "pictures"},
                  "--textures and --txd do not go together"},
        UsageCase{"UnknownOption", {"a.dff", "--shiny"}, "unknown option '--shiny'"},
        UsageCase{
            "NearOption", {"a.dff", "--z-pu"}, "unknown option '--z-pu' (did you mean '--z-up'?)"},
        // What the user typed cannot send the terminal commands.
        UsageCase{"EscapedOption", {"a.dff", "--\x1B[2J"}, "unknown option '--\\x1B[2J'"}),
    CaseName());

// Model files and results share one temporary folder, which is a new one for each test because
// GoogleTest builds the fixture anew each time.
class Dff2gltf : public testing::Test {
  protected:
    std::string modelFile(const std::string& name, RwClumpSection clump) {
        writeFile(dir.file(name), written(clump));
        return dir.file(name);
    }
    std::string squareFile(const std::string& name) {
        return modelFile(name, fixture::singleGeometryClump(fixture::triangleGeometry(
                                   fixture::squareFacingZ(0, 0, 0, 1), ColorRGBA{})));
    }

    TempDir dir;
};

TEST_F(Dff2gltf, WritesAGlbPerFileAndPrintsItsPath) {
    const std::string a = squareFile("a.dff");
    const std::string b = squareFile("b.DFF");
    const CommandOutcome result = run({a, "-o", dir.file("out"), b});
    EXPECT_EQ(result.status, kDff2gltfSuccess) << result.err;
    EXPECT_EQ(result.out, dir.file("out") + "/a.glb\n" + dir.file("out") + "/b.glb\n");
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(folderEntries(dir.file("out")), (std::vector<std::string>{"a.glb", "b.glb"}));
    const Bytes glb = readFile(dir.file("out/a.glb"));
    EXPECT_EQ(Bytes(glb.begin(), glb.begin() + 4), textBytes("glTF"));

    const CommandOutcome separate = run({"-q", "--separate", "-o" + dir.file("out"), a});
    EXPECT_EQ(separate.status, kDff2gltfSuccess) << separate.err;
    EXPECT_EQ(separate.out + separate.err, "");
    EXPECT_EQ(folderEntries(dir.file("out")),
              (std::vector<std::string>{"a.bin", "a.glb", "a.gltf", "b.glb"}));
    const CommandOutcome told = run({"--separate", "-o" + dir.file("out"), b});
    EXPECT_EQ(told.out, dir.file("out") + "/b.gltf\n" + dir.file("out") + "/b.bin\n")
        << "both files are named";
}

TEST_F(Dff2gltf, FoldersGiveTheirFilesAndRecursiveMirrorsTheirTree) {
    CurrentFolder here(dir.path());
    for (const char* folder : {"models", "models/sub", "models/sub/deeper"}) {
        makeFolder(dir.file(folder));
    }
    for (const char* name : {"models/a.dff", "models/sub/b.DFF", "models/sub/deeper/a.dff"}) {
        squareFile(name);
    }
    writeFile(dir.file("models/notes.txt"), textBytes("not a model"));

    const CommandOutcome flat = run({"-o", "flat", "models"});
    EXPECT_EQ(flat.status, kDff2gltfSuccess) << flat.err;
    EXPECT_EQ(flat.out, "flat/a.glb\n");
    EXPECT_EQ(flat.err, "");

    const CommandOutcome tree = run({"-r", "-o", "tree", "models"});
    EXPECT_EQ(tree.status, kDff2gltfSuccess) << tree.err;
    EXPECT_EQ(tree.out, "tree/a.glb\ntree/sub/b.glb\ntree/sub/deeper/a.glb\n");

    // Two inputs of one name write one file: the later one says so.
    const CommandOutcome both = run({"-o", "both", "models/a.dff", "models/sub/deeper/a.dff"});
    EXPECT_EQ(both.status, kDff2gltfSuccess) << both.err;
    EXPECT_EQ(both.err,
              "dff2gltf: models/sub/deeper/a.dff: warning: replaces what models/a.dff "
              "wrote to both/a.glb\n");
    EXPECT_EQ(folderEntries(dir.file("both")), std::vector<std::string>{"a.glb"});
}

TEST_F(Dff2gltf, AFileThatFailsGetsNoFileAndTheOthersGoOn) {
    RwClumpSection bad = fixture::singleGeometryClump(
        fixture::triangleGeometry(fixture::squareFacingZ(0, 0, 0, 1), ColorRGBA{}));
    bad.atomics.at(0).frameIndex() = 3;
    const std::string wrong = modelFile("wrong.dff", bad);
    writeFile(dir.file("old.glb"), textBytes("old"));
    const Bytes whole = readFile(squareFile("whole.dff"));
    writeFile(dir.file("cut.dff"), Bytes(whole.begin(), whole.begin() + 40));
    // What an earlier run wrote stays when the file now fails.
    const std::string old = modelFile("old.dff", bad);
    const std::string good = squareFile("good.dff");
    const CommandOutcome result = run(
        {"-q", "-o", dir.path(), wrong, dir.file("cut.dff"), dir.file("missing.dff"), old, good});
    EXPECT_EQ(result.status, kDff2gltfFailure);
    EXPECT_EQ(result.err,
              "dff2gltf: " + wrong + ": atomic 0 names frame 3, but the clump has 1 frame\n" +
                  "dff2gltf: " + dir.file("cut.dff") +
                  ": offset out of stream: can`t skip 528 byte from position 12 "
                  "(file cut short: it has 40 bytes, and its data needs 540)\n"
                  "dff2gltf: " +
                  dir.file("missing.dff") + ": failed to open file " + dir.file("missing.dff") +
                  " for binary reading (No such file or directory)\n"
                  "dff2gltf: " +
                  old + ": atomic 0 names frame 3, but the clump has 1 frame\n");
    EXPECT_FALSE(fileExists(dir.file("wrong.glb")));
    EXPECT_FALSE(fileExists(dir.file("cut.glb")));
    EXPECT_EQ(readFile(dir.file("old.glb")), textBytes("old"));
    EXPECT_TRUE(fileExists(dir.file("good.glb")));
}

TEST_F(Dff2gltf, TakesTheTexturesOfADictionaryIntoItsFilesOnly) {
    const auto textured = [](const char* name) {
        RwGeometrySection geometry =
            fixture::triangleGeometry(fixture::squareFacingZ(0, 0, 0, 1), ColorRGBA{}, name);
        geometry.uvMap1.allocate(6, nullptr);
        return fixture::singleGeometryClump(geometry);
    };
    const std::string walls = modelFile("walls.dff", textured("wall"));
    const std::string doors = modelFile("doors.dff", textured("door"));
    RwTextureDictionarySection dictionary;
    dictionary.textures.push_back(makeTexture("Wall", RgbaImage(4, 4, {90, 40, 20, 255}), {}));
    {
        RsFileOutStream file(dir.file("walls.txd").c_str());
        dictionary.write(file);
        file.close();
    }
    const CommandOutcome result = run(
        {"-q", "--separate", "--txd", dir.file("walls.txd"), "-o", dir.file("out"), walls, doors});
    EXPECT_EQ(result.status, kDff2gltfSuccess) << result.err;
    EXPECT_EQ(result.err, "dff2gltf: " + doors + ": warning: texture \"door\": not in " +
                              dir.file("walls.txd") + "\n");
    // The picture is in the buffer: no other file.
    EXPECT_EQ(folderEntries(dir.file("out")),
              (std::vector<std::string>{"doors.bin", "doors.gltf", "walls.bin", "walls.gltf"}));
    const nlohmann::json gltf = nlohmann::json::parse(readFile(dir.file("out/walls.gltf")));
    ASSERT_EQ(gltf["images"].size(), 1u);
    EXPECT_EQ(gltf["images"][0]["mimeType"], "image/png");
    EXPECT_EQ(gltf["images"][0].count("uri"), 0u);
    EXPECT_EQ(gltf["materials"][0]["pbrMetallicRoughness"]["baseColorTexture"]["index"], 0);
}

TEST_F(Dff2gltf, ATextureSourceThatDoesNotReadFailsTheRunBeforeAnyFile) {
    const std::string model = squareFile("a.dff");
    writeFile(dir.file("notes.txd"), textBytes("not a dictionary"));
    struct Row {
        std::vector<std::string> option;
        std::string said;
    };
    for (const Row& row :
         {Row{{"--txd", dir.file("missing.txd")},
              dir.file("missing.txd") + ": failed to open file " + dir.file("missing.txd") +
                  " for binary reading (No such file or directory)"},
          Row{{"--txd", dir.file("notes.txd")},
              dir.file("notes.txd") +
                  ": not a RenderWare stream: the first section is of type 0x20746F6E"},
          Row{{"--textures", dir.file("missing")},
              "failed to read the texture folder " + dir.file("missing") +
                  " (No such file or directory)"}}) {
        std::vector<std::string> arguments = row.option;
        arguments.insert(arguments.end(), {"-o", dir.file("out"), model});
        const CommandOutcome result = run(arguments);
        EXPECT_EQ(result.status, kDff2gltfFailure);
        EXPECT_EQ(result.err, "dff2gltf: " + row.said + "\n");
        EXPECT_EQ(result.out, "");
        EXPECT_FALSE(fileExists(dir.file("out")));
    }
}

// dff2gltf refuses exactly what dffinfo --check calls an error, in its words: each row of the
// check's table is a file with one thing wrong (tests/rw/check_cases.h).
class Dff2gltfCheck : public testing::TestWithParam<CheckCase> {
  protected:
    TempDir dir;
};

// The errors that only engines meet: a frame's flags word, which says what its matrix is
// for an engine that trusts it. glTF keeps the matrix itself and no such word.
bool onlyForEngines(const CheckCase& row) {
    return std::string(row.name).rfind("FlagsWord", 0) == 0;
}

TEST_P(Dff2gltfCheck, RefusesTheErrorsOfTheCheckOnly) {
    const std::string file = dir.file("model.dff");
    writeFile(file, bytesOf(GetParam()));
    // The first error dffinfo --check says, "dffinfo: FILE: error: TEXT": what does not read,
    // on standard error, comes before the findings, on standard output.
    setenv("DFFINFO", DFFINFO_PATH, 1);
    const CommandOutcome said = runScript(dir.path(), "$DFFINFO --check -q model.dff");
    const std::string mark = "dffinfo: model.dff: error: ";
    const bool unread = said.err.find(mark) != std::string::npos;
    const CommandOutcome check{said.status, "", unread ? said.err : said.out};
    const size_t at = check.err.find(mark);
    const CommandOutcome result = run({"-q", "-o", dir.path(), file});
    const bool forEngines = at != std::string::npos && onlyForEngines(GetParam());
    if (at == std::string::npos || forEngines) {
        EXPECT_EQ(check.status, forEngines ? 1 : 0) << check.err;
        EXPECT_EQ(result.status, kDff2gltfSuccess) << result.err;
        EXPECT_TRUE(fileExists(dir.file("model.glb")));
    } else {
        const size_t start = at + mark.size();
        const std::string error = check.err.substr(start, check.err.find('\n', start) - start);
        EXPECT_EQ(result.status, kDff2gltfFailure);
        EXPECT_EQ(result.err, "dff2gltf: " + file + ": " + error + "\n");
        EXPECT_FALSE(fileExists(dir.file("model.glb")));
    }
    // The rows of errors, and only they, are refused.
    const std::vector<std::string>& findings = GetParam().findings;
    EXPECT_EQ(at != std::string::npos,
              std::any_of(findings.begin(), findings.end(), [](const std::string& finding) {
                  return finding.rfind("error: ", 0) == 0;
              }));
}

INSTANTIATE_TEST_SUITE_P(Errors, Dff2gltfCheck, testing::ValuesIn(checkErrorCases()), CaseName());
INSTANTIATE_TEST_SUITE_P(Warnings, Dff2gltfCheck, testing::ValuesIn(checkWarningCases()),
                         CaseName());
INSTANTIATE_TEST_SUITE_P(Right, Dff2gltfCheck, testing::ValuesIn(checkRightCases()), CaseName());

// A file that is no RenderWare stream, and section ids, are said as dffinfo says them.
TEST_F(Dff2gltf, SaysWhatDffinfoSaysOfAFileThatDoesNotRead) {
    const std::string text = dir.file("notes.dff");
    writeFile(text, textBytes("not a model, but long enough"));
    const Bytes whole = readFile(squareFile("whole.dff"));
    Bytes other = whole;
    other[36] = 0x0F;  // the clump's Struct is followed by its frame list, here of type 0xF
    const std::string wrong = dir.file("wrong.dff");
    writeFile(wrong, other);
    const CommandOutcome result = run({"-q", "-o", dir.path(), text, wrong});
    EXPECT_EQ(result.err, "dff2gltf: " + text +
                              ": not a RenderWare stream: the first section is of type "
                              "0x20746F6E\n"
                              "dff2gltf: " +
                              wrong +
                              ": expected header of type 0xE at position 36, but got 0xF "
                              "instead\n");
}

TEST_F(Dff2gltf, SaysWhatItWroteOtherwise) {
    RwGeometrySection geometry =
        fixture::triangleGeometry(fixture::squareFacingZ(0, 0, 0, 1), ColorRGBA{});
    geometry.normals.allocate(6, nullptr);
    const std::string file = modelFile("flat.dff", fixture::singleGeometryClump(geometry));
    const CommandOutcome result = run({"-q", "-o", dir.path(), file});
    EXPECT_EQ(result.status, kDff2gltfSuccess);
    EXPECT_EQ(result.err, "dff2gltf: " + file +
                              ": warning: geometry 0: 6 normals have no direction or are not "
                              "finite (the first: vertex 0); each given the normal of its "
                              "faces\n");
}

TEST_F(Dff2gltf, TheProgramExitsWithTheRunsStatus) {
    const std::string good = squareFile("good.dff");
    // The shell started by runScript inherits this variable, so the scripts below can name the
    // built program from within the temporary folder.
    setenv("DFF2GLTF", DFF2GLTF_PATH, 1);
    EXPECT_EQ(runScript(dir.path(), "$DFF2GLTF -q '" + good + "'").status, 0);
    EXPECT_TRUE(fileExists(dir.file("good.glb"))) << "the current folder by default";
    EXPECT_EQ(runScript(dir.path(), "$DFF2GLTF -q missing.dff").status, 1);
    EXPECT_EQ(runScript(dir.path(), "$DFF2GLTF --bogus").status, 2);
    const CommandOutcome help = runScript(dir.path(), "$DFF2GLTF --help");
    EXPECT_EQ(help.status, 0);
    // Only the start of the help is compared, so the text after the usage line can change freely.
    EXPECT_EQ(help.out.rfind(kUsage, 0), 0u);
    // A standard output that takes nothing fails the run, which says so.
    const CommandOutcome full = runScript(dir.path(), "$DFF2GLTF '" + good + "' >/dev/full");
    // Writes to /dev/full fail as on a full disk. The redirection inside the script wins over that
    // of runScript, while the error stream is still captured.
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err.rfind("dff2gltf: standard output: failed to print text to file", 0), 0u);
}

}  // namespace
