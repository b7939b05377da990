// The dffinfo program as users run it: arguments, exit statuses, what goes to which stream,
// and the built program under a full disk and a memory limit.
#include <gtest/gtest.h>

#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/rw_sections.h"
#include "fixtures/texture_natives.h"
#include "rw/clump_section.h"
#include "rw/section_ids.h"
#include "tests/tools/dffinfo/dffinfo_support.h"

namespace {

using nlohmann::json;

// ---- The program

const char kUsage[] =
    "usage: dffinfo [--json [--full]] [--check] [--textures] [-r] [-q]\n"
    "               FILE.dff|FILE.txd|FOLDER...\n";

// Help asked for is a success and goes to standard output with status 0, while each usage error
// here exits with 2 and puts its message, then the usage text, on standard error.
TEST(DffInfoProgram, HelpAndUsageErrors) {
    const CommandOutcome help = runTool({"--help"});
    EXPECT_EQ(help.status, 0);
    // rfind from position 0 can match only at the start, so this is a prefix test: the usage line
    // must come first, and more help may follow it.
    EXPECT_EQ(help.out.rfind(kUsage, 0), 0u);
    EXPECT_TRUE(help.err.empty());

    const CommandOutcome none = runTool({});
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err, std::string("dffinfo: no input file\n") + kUsage);
    EXPECT_TRUE(none.out.empty());

    // No a.dff is created in this test. The exact match on standard error thus also shows that the
    // arguments are rejected before any file is opened, since a failed open would add a line.
    const CommandOutcome unknown = runTool({"--yaml", "a.dff"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err, std::string("dffinfo: unknown option '--yaml'\n") + kUsage);
    EXPECT_EQ(runTool({"--jsn", "a.dff"}).err,
              std::string("dffinfo: unknown option '--jsn' (did you mean '--json'?)\n") + kUsage);

    const CommandOutcome fullText = runTool({"--full", "a.dff"});
    EXPECT_EQ(fullText.status, 2);
    EXPECT_EQ(fullText.err, std::string("dffinfo: --full goes with --json\n") + kUsage);
    const CommandOutcome fullTextures = runTool({"--json", "--full", "--textures", "a.dff"});
    EXPECT_EQ(fullTextures.status, 2);
    EXPECT_EQ(fullTextures.err,
              std::string("dffinfo: --full does not go with --textures\n") + kUsage);
}

// A folder gives its models and the texture dictionaries a modder keeps beside them, both
// in name order.
TEST(DffInfoProgram, FoldersGiveTheirModelsAndDictionaries) {
    TempDir dir;
    makeFolder(dir.file("models"));
    makeFolder(dir.file("models/sub"));
    RwClumpSection clump = fixture::smallClump();
    writeFile(dir.file("models/b.dff"), written(clump));
    RwTextureDictionarySection dictionary = fixture::threeTextures();
    writeFile(dir.file("models/a.TXD"), written(dictionary));
    writeFile(dir.file("models/notes.txt"), textBytes("neither"));
    clump.atomics.at(0).frameIndex() = 9;
    writeFile(dir.file("models/sub/wrong.DFF"), written(clump));
    const std::string models = dir.file("models");

    const CommandOutcome flat = runTool({"--check", models});
    EXPECT_EQ(flat.status, 0) << flat.err;
    EXPECT_EQ(flat.out, "");
    EXPECT_EQ(flat.err, "dffinfo: 2 files checked: 0 errors, 0 warnings\n")
        << "a clean folder still ends with a word";
    const CommandOutcome deep = runTool({"--check", "-r", models});
    EXPECT_EQ(deep.status, 1);
    EXPECT_EQ(deep.out, "dffinfo: " + models +
                            "/sub/wrong.DFF: error: atomic 0 names frame 9, but the clump has 2 "
                            "frames\n");
    EXPECT_EQ(deep.err, "dffinfo: 3 files checked: 1 error, 0 warnings\n");
    const CommandOutcome quiet = runTool({"--check", "-q", "-r", models});
    EXPECT_EQ(quiet.out, deep.out);
    EXPECT_EQ(quiet.err, "") << "-q: no closing line";
    std::vector<std::string> files;
    for (const json& report : json::parse(runTool({"--json", "-r", models}).out)) {
        files.push_back(report["file"]);
    }
    EXPECT_EQ(files, (std::vector<std::string>{models + "/a.TXD", models + "/b.dff",
                                               models + "/sub/wrong.DFF"}));

    makeFolder(dir.file("empty"));
    makeFolder(dir.file("empty/sub"));
    EXPECT_EQ(runTool({dir.file("empty")}).err,
              "dffinfo: " + dir.file("empty") +
                  ": warning: no .dff or .txd file in this folder; -r also reads those of its "
                  "subfolders\n");
}

TEST(DffInfoProgram, ReportsEveryFileAndFailsForTheBrokenOnes) {
    TempDir dir;
    RwClumpSection clump = fixture::smallClump();
    writeFile(dir.file("good.dff"), written(clump));
    writeFile(dir.file("cut.dff"), header(0x10, 40));
    const std::string missing = dir.file("missing.dff");

    const CommandOutcome text = runTool({dir.file("cut.dff"), missing, dir.file("good.dff")});
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(text.err, "dffinfo: " + dir.file("cut.dff") +
                            ": offset out of stream: can`t skip 40 byte from position 12 "
                            "(file cut short: it has 12 bytes, and its data needs 52)\n"
                            "dffinfo: " +
                            missing + ": failed to open file " + missing +
                            " for binary reading (No such file or directory)\n");
    EXPECT_NE(text.out.find(dir.file("good.dff") + ": 729 bytes"), std::string::npos);
    EXPECT_NE(text.out.find("atomics: 1\n  0: frame 1, geometry 0\n"), std::string::npos)
        << text.out;

    const CommandOutcome jsonRun =
        runTool({"--json", dir.file("good.dff"), missing, dir.file("cut.dff")});
    EXPECT_EQ(jsonRun.status, 1);
    const json files = json::parse(jsonRun.out);
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(files[1]["error"], "failed to open file " + missing + " for binary reading");
    EXPECT_EQ(files[1]["cause"], "No such file or directory");
    EXPECT_EQ(files[2]["sections"][0]["cut"], true);

    const CommandOutcome good = runTool({"--", dir.file("good.dff")});
    EXPECT_EQ(good.status, 0);
    EXPECT_TRUE(good.err.empty());
}

TEST(DffInfoProgram, CheckPrintsItsFindingsAndFailsOnErrors) {
    TempDir dir;
    RwClumpSection warned = fixture::smallClump();
    warned.frameList.frames.at(1).parent = -1;
    writeFile(dir.file("warned.dff"), written(warned));
    RwClumpSection wrong = fixture::smallClump();
    wrong.atomics.at(0).frameIndex() = 9;
    writeFile(dir.file("wrong.dff"), written(wrong));
    writeFile(dir.file("cut.dff"), header(0x10, 40));

    const CommandOutcome warnings = runTool({"--check", dir.file("warned.dff")});
    EXPECT_EQ(warnings.status, 0) << "warnings alone pass";
    EXPECT_EQ(warnings.out, "dffinfo: " + dir.file("warned.dff") +
                                ": warning: more than one root frame: frames under root 1 do "
                                "not follow the clump in engines that attach only frame 0's "
                                "tree\n")
        << "the findings are the report";
    EXPECT_EQ(warnings.err, "dffinfo: 1 file checked: 0 errors, 1 warning\n");

    // What does not read goes to standard error, and counts as an error.
    const CommandOutcome errors = runTool({"--check", dir.file("wrong.dff"), dir.file("cut.dff")});
    EXPECT_EQ(errors.status, 1);
    EXPECT_EQ(errors.out,
              "dffinfo: " + dir.file("wrong.dff") +
                  ": error: atomic 0 names frame 9, but the clump has 2 frames\n"
                  "dffinfo: " +
                  dir.file("cut.dff") +
                  ": error: the clump section 0x10 at 0x0 does not fit in its parent or the "
                  "file\n");
    EXPECT_EQ(errors.err, "dffinfo: " + dir.file("cut.dff") +
                              ": error: offset out of stream: can`t skip 40 byte from position 12 "
                              "(file cut short: it has 12 bytes, and its data needs 52)\n"
                              "dffinfo: 2 files checked: 3 errors, 0 warnings\n");

    const CommandOutcome both =
        runTool({"--check", "--json", dir.file("warned.dff"), dir.file("wrong.dff")});
    EXPECT_EQ(both.status, 1);
    const json files = json::parse(both.out);
    EXPECT_EQ(files[0]["findings"][0]["severity"], "warning");
    EXPECT_EQ(files[1]["findings"], json::parse(R"([{"severity": "error",
                               "text": "atomic 0 names frame 9, but the clump has 2 frames"}])"));
    EXPECT_EQ(files[1]["frames"].size(), 2u) << "the whole report, with its findings";
}

TEST(DffInfoProgram, AModelFileIsNoRenderWareStream) {
    TempDir dir;
    writeFile(dir.file("figure.mdl"), cat({textBytes("ZRVQ"), u32s({100, 0x9C78, 7})}));
    const CommandOutcome text = runTool({dir.file("figure.mdl")});
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(text.out, "") << "no made-up version, no tree";
    EXPECT_EQ(text.err, "dffinfo: " + dir.file("figure.mdl") +
                            ": not a RenderWare stream: the first section is of type 0x5156525A "
                            "(a compressed Quelvor model file, which mdl2dff converts)\n");
    const CommandOutcome jsonRun = runTool({"--json", dir.file("figure.mdl")});
    EXPECT_EQ(json::parse(jsonRun.out)[0]["error"],
              "not a RenderWare stream: the first section is of type 0x5156525A");
}

// A file name may hold control bytes that a terminal would act on. The program must print them as
// visible text such as \x1B, both in its report and in its error messages.
TEST(DffInfoProgram, PathsCannotSendTerminalEscapes) {
    TempDir dir;
    const std::string path = dir.file("evil\x1B]0;title\x07.dff");
    RwClumpSection clump;
    writeFile(path, written(clump));
    const std::string shown = dir.file("evil\\x1B]0;title\\x07.dff");
    const CommandOutcome text = runTool({path});
    // An empty clump takes 104 bytes: 36 for the clump's header and struct, 28 for each of its two
    // empty lists, and 12 for the empty section at its end.
    EXPECT_EQ(text.out.rfind(shown + ": 104 bytes", 0), 0u) << text.out;
    // The extra byte makes a path that does not exist. The failure names it twice, once as the
    // program's prefix and once inside the message about opening, and both must be escaped.
    const CommandOutcome failed = runTool({path + "\x1B"});
    EXPECT_EQ(failed.err.find('\x1B'), std::string::npos) << failed.err;
    EXPECT_NE(failed.err.find(shown + "\\x1B: failed to open file " + shown + "\\x1B"),
              std::string::npos)
        << failed.err;
}

// The built program, over an empty clump, a clump without findings and a file too short to
// be one.
class BuiltDffinfo : public testing::Test {
  protected:
    BuiltDffinfo() {
        RwClumpSection clump;
        writeFile(dir.file("empty.dff"), written(clump));
        RwClumpSection good = fixture::smallClump();
        writeFile(dir.file("good.dff"), written(good));
        writeFile(dir.file("broken.dff"), Bytes(5, 0));
    }

    // The built program on these arguments, its standard output sent to `out`.
    CommandOutcome run(const std::string& arguments, const std::string& out) {
        // The text is pasted unquoted into a shell command, so spaces separate arguments and `out`
        // may be anything the shell accepts after ">", such as "&-". The program's output goes
        // there, so the outcome's own `out` does not hold it.
        return runScript(dir.path(), std::string(DFFINFO_PATH) + " " + arguments + " >" + out);
    }

    TempDir dir;
};

TEST_F(BuiltDffinfo, ExitsWithItsStatus) {
    EXPECT_EQ(run(dir.file("empty.dff"), dir.file("out")).status, 0);
    EXPECT_NE(readFile(dir.file("out")).size(), 0u);
    const CommandOutcome broken = run("--json " + dir.file("broken.dff"), dir.file("out"));
    EXPECT_EQ(broken.status, 1);
    EXPECT_EQ(broken.err, "dffinfo: " + dir.file("broken.dff") +
                              ": failed reading 12 Byte from file "
                              "(file cut short: it has 5 bytes, and its data needs 12)\n");
    EXPECT_EQ(run("--bad", dir.file("out")).status, 2);
}

struct ModeCase {
    const char* name;
    // Pasted directly before the path, so options that are not empty must end with a space.
    const char* options;
};

class DffinfoOnAFullDisk : public BuiltDffinfo, public testing::WithParamInterface<ModeCase> {};

// /dev/full opens like any file, but writes to it fail with "No space left on device". Buffered
// output may reach it only at a flush, so passing requires that late failures are noticed as well
// as those while printing.
TEST_P(DffinfoOnAFullDisk, FailsWhenItsReportCannotBeWrittenAndSaysSo) {
    const CommandOutcome full = run(GetParam().options + dir.file("empty.dff"), "/dev/full");
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.err,
              "dffinfo: standard output: failed to print text to file (No space left on "
              "device)\n");
}

INSTANTIATE_TEST_SUITE_P(Reports, DffinfoOnAFullDisk,
                         testing::Values(ModeCase{"Text", ""}, ModeCase{"Json", "--json "},
                                         ModeCase{"Check", "--check -q "}),
                         CaseName());

TEST_F(BuiltDffinfo, ChecksAGoodFileOnAFullDiskForItPrintsNothingThere) {
    EXPECT_EQ(run("--check -q " + dir.file("good.dff"), "/dev/full").status, 0)
        << "--check of a file without findings prints nothing there";
}

// Arguments as they follow the program's name; "DIR" stands for the test's folder.
struct ClosedCase {
    const char* name;
    const char* arguments;
    // The status expected with standard output closed. The good file gets 1 because of the close
    // alone, and the usage error must stay at 2 and not drop to 1.
    int status;
};

class DffinfoWithoutStandardOutput : public BuiltDffinfo,
                                     public testing::WithParamInterface<ClosedCase> {};

// A standard output closed from the start fails at the close even with nothing printed, and
// says so after what the run said; a usage error keeps its status.
TEST_P(DffinfoWithoutStandardOutput, FailsAtTheCloseAndSaysSoLast) {
    std::string arguments = GetParam().arguments;
    // The slash is part of the search but not of the replacement: three characters are replaced,
    // so "DIR/empty.dff" becomes the folder's path followed by "/empty.dff". The usage error has
    // no folder in it and is left as it is.
    const size_t folder = arguments.find("DIR/");
    if (folder != std::string::npos) {
        arguments.replace(folder, 3, dir.path());
    }
    const std::string lost =
        "dffinfo: standard output: failed to print text to file (Bad file descriptor)\n";
    // Joined to the ">" in run(), this becomes ">&-", which starts the program with standard
    // output closed.
    const CommandOutcome closed = run(arguments, "&-");
    EXPECT_EQ(closed.status, GetParam().status);
    const std::string& err = closed.err;
    // Tests that the message ends the output. The size is compared first, because the subtraction
    // would wrap around for a shorter text and substr would throw.
    EXPECT_TRUE(err.size() >= lost.size() && err.substr(err.size() - lost.size()) == lost) << err;
}

INSTANTIATE_TEST_SUITE_P(Runs, DffinfoWithoutStandardOutput,
                         testing::Values(ClosedCase{"CheckOfAGoodFile", "--check DIR/empty.dff", 1},
                                         ClosedCase{"CheckOfABrokenFile", "--check DIR/broken.dff",
                                                    1},
                                         ClosedCase{"AUsageError", "--bad", 2}),
                         CaseName());

// A clump of `count` geometries without vertices, 128 bytes each.
Bytes manyEmptyGeometries(uint32_t count) {
    RwGeometrySection geometry;
    // One geometry is serialized once and its bytes are repeated, which avoids building a clump
    // object with hundreds of thousands of geometries in the test itself.
    const Bytes one = written(geometry);
    Bytes geometries;
    geometries.reserve(one.size() * count);
    for (uint32_t i = 0; i < count; ++i) {
        geometries.insert(geometries.end(), one.begin(), one.end());
    }
    // A section's size leaves out its own 12-byte header but counts the headers inside it. The
    // first list is 16: an inner header of 12 and a count of 4 bytes. The second is those 16 plus
    // all the geometries.
    const Bytes lists = cat({header(14, 16), header(1, 4), u32s({0}),
                             header(26, static_cast<uint32_t>(16 + geometries.size())),
                             header(1, 4), u32s({count})});
    const Bytes tail = cat({header(3, 0)});
    // The 24 is the inner header of 12 bytes and its three 32-bit numbers. For 400000 geometries
    // the sum is 24 + 56 + 51200000 + 12 = 51200092. Sizes are 32-bit, so the total must stay
    // below 4 GiB, which is about 33 million geometries.
    const uint32_t clumpSize =
        static_cast<uint32_t>(24 + lists.size() + geometries.size() + tail.size());
    Bytes bytes = cat({header(16, clumpSize), header(1, 12), u32s({0, 0, 0}), lists});
    bytes.insert(bytes.end(), geometries.begin(), geometries.end());
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

// The mask name of the first texture named `name`, four bytes in place of the empty one.
void setMaskName(Bytes& bytes, const std::string& name, const char (&mask)[5]) {
    const std::string text(bytes.begin(), bytes.end());
    // The terminator in the search keeps "bump" from matching the start of "bump2".
    const size_t at = text.find(name + '\0');
    // ASSERT_NE returns from this helper only, and the calling test goes on with the bytes
    // unchanged.
    ASSERT_NE(at, std::string::npos) << name;
    // Behind the name's padded bytes, the mask's header and its four bytes.
    const size_t maskAt = at + (name.size() + 4) / 4 * 4 + 12;
    // Names are padded to a multiple of four with at least one zero: "diffuse" takes (7 + 4) / 4 *
    // 4 = 8 bytes, so its mask starts 8 + 12 = 20 bytes after the name does. Overwriting four
    // bytes in place leaves every section size valid.
    std::memcpy(bytes.data() + maskAt, mask, 4);
}

TEST(DffInfoProgram, TexturesListsEachNameOnceWithItsFiles) {
    TempDir dir;
    RwClumpSection fullClump = fixture::fullClump();  // "diffuse"; effects "bump", "bump2", "env"
    Bytes full = written(fullClump);
    setMaskName(full, "diffuse", "msk\0");
    writeFile(dir.file("full.dff"), full);
    RwClumpSection small = fixture::smallClump();  // "skin\"1"
    small.geometryList.at(0).materialList.at(0).texture.emplace("env");
    writeFile(dir.file("small.dff"), written(small));
    RwClumpSection untextured = fixture::smallClump();
    untextured.geometryList.at(0).materialList.at(0).texture.emplace("");
    writeFile(dir.file("untextured.dff"), written(untextured));
    writeFile(dir.file("cut.dff"), header(0x10, 40));

    const std::vector<std::string> files = {dir.file("small.dff"), dir.file("full.dff"),
                                            dir.file("untextured.dff"), dir.file("cut.dff")};
    std::vector<std::string> arguments = {"--textures"};
    arguments.insert(arguments.end(), files.begin(), files.end());
    const CommandOutcome text = runTool(arguments);
    EXPECT_EQ(text.status, 1) << "one file does not read";
    EXPECT_EQ(text.out, "\"bump\": " + files[1] + "\n" +                       //
                            "\"bump2\": " + files[1] + "\n" +                  //
                            "\"diffuse\": " + files[1] + "\n" +                //
                            "\"env\": " + files[0] + ", " + files[1] + "\n" +  //
                            "\"msk\": " + files[1] + "\n");
    EXPECT_EQ(text.err, "dffinfo: " + files[3] +
                            ": offset out of stream: can`t skip 40 byte from position 12 "
                            "(file cut short: it has 12 bytes, and its data needs 52)\n");

    arguments.insert(arguments.begin(), "--json");
    const CommandOutcome jsonRun = runTool(arguments);
    const json names = json::parse(jsonRun.out);
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names[3]["name"], "env");
    EXPECT_EQ(names[3]["files"], json::array({files[0], files[1]}));
    EXPECT_EQ(names[4]["name"], "msk");
}

TEST(DffInfoProgram, FullJsonGivesTheArrays) {
    RwClumpSection clump = fixture::fullClump();
    RwGeometrySection& geometry = clump.geometryList.at(0);
    // This value and the one below are exact in binary floating point, so they can be compared
    // with the parsed JSON without a tolerance.
    geometry.positions.at(2) = Vertex{0.5f, -1, 2};
    geometry.uvMap2.at(1) = FloatVector<2>{0.25f, 0.75f};
    TempDir dir;
    writeFile(dir.file("full.dff"), written(clump));
    const CommandOutcome outcome = runTool({"--json", "--full", dir.file("full.dff")});
    EXPECT_EQ(outcome.status, 0);
    // The element is copied out because the parsed document is a temporary that ends with this
    // statement. The references below point into this copy.
    const json file = json::parse(outcome.out)[0];
    const json& read = file["geometries"][0];
    EXPECT_EQ(read["vertices"], 3) << "the summary stays";
    const json& arrays = read["arrays"];
    EXPECT_EQ(arrays["positions"], json::parse("[[0, 1, 2], [1, 2, 3], [0.5, -1, 2]]"));
    EXPECT_EQ(arrays["normals"][1], json::array({0, 0, 1}));
    EXPECT_EQ(arrays["prelitColours"].size(), 3u);
    ASSERT_EQ(arrays["textureCoordinates"].size(), 2u);
    // The first index is the coordinate set and the second the vertex, so this is the value put
    // into uvMap2 above.
    EXPECT_EQ(arrays["textureCoordinates"][1][1], json::array({0.25, 0.75}));
    EXPECT_EQ(arrays["triangles"], json::parse("[[0, 1, 2, 0]]"));
    EXPECT_EQ(arrays["binMeshIndices"], json::parse("[[0, 1, 2]]"));
    EXPECT_EQ(arrays["boneIndices"][0], json::array({1, 2, 0, 0}));
    EXPECT_EQ(arrays["boneWeights"][0], json::array({0.75, 0.25, 0, 0}));
    EXPECT_EQ(arrays["inverseBoneMatrices"][1][3], json::array({0, -2, 0, 1}));
    EXPECT_EQ(arrays["extraVertexColours"].size(), 3u);
    // Without --full the same file must give the summary alone.
    const json plain = json::parse(runTool({"--json", dir.file("full.dff")}).out)[0];
    EXPECT_FALSE(plain["geometries"][0].contains("arrays"));
}

TEST(DffInfoProgram, FullJsonReadsWhatJsonReads) {
    // A frame list whose size says 4 bytes more than its records and extensions hold: the
    // readers find the geometry list behind them, the second read of the arrays as the first.
    RwClumpSection clump = fixture::fullClump();
    Bytes stretched = written(clump);
    constexpr size_t kFrameList = 36;  // behind the clump's header and its Struct
    uint32_t word = 0;
    std::memcpy(&word, stretched.data() + kFrameList, 4);
    ASSERT_EQ(word, kRwFrameListId);
    std::memcpy(&word, stretched.data() + kFrameList + 4, 4);
    word += 4;
    std::memcpy(stretched.data() + kFrameList + 4, &word, 4);
    TempDir dir;
    writeFile(dir.file("stretched.dff"), stretched);
    writeFile(dir.file("good.dff"), written(clump));
    const CommandOutcome outcome =
        runTool({"--json", "--full", dir.file("stretched.dff"), dir.file("good.dff")});
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    const json files = json::parse(outcome.out);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_FALSE(files[0].contains("error"));
    EXPECT_EQ(files[0]["geometries"][0]["arrays"], files[1]["geometries"][0]["arrays"]);
}

// The arrays go out an element at a time: the program holds the file and one geometry, not
// the JSON of its arrays, several times as large.
TEST(DffInfoProgram, FullJsonIsWrittenAsItIsRead) {
#if defined(__SANITIZE_ADDRESS__)
    // GCC announces the sanitizer with a macro and Clang through __has_feature. The latter is
    // tested in a nested #if, because a compiler without it could not parse the call.
    GTEST_SKIP() << "the sanitizer reserves more address space than any limit allows";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitizer reserves more address space than any limit allows";
#endif
#endif
    RwClumpSection clump = fixture::fullClump();
    clump.geometryList.at(0) = fixture::fullGeometry(200000);
    TempDir dir;
    const Bytes bytes = written(clump);
    writeFile(dir.file("large.dff"), bytes);
    // ulimit -v counts in units of 1024 bytes. The limit is twice the file plus 48 MiB: a file of
    // 10 MiB would get 68 MiB, or 69632 units.
    const uint64_t limitKb = (2 * bytes.size() + (48u << 20)) / 1024;
    // The limit is set in the shell and inherited by the program. Piping into wc keeps only the
    // number of bytes, so the test need not hold the large output.
    const CommandOutcome outcome =
        runScript(dir.path(), "ulimit -v " + std::to_string(limitKb) + "; " + DFFINFO_PATH +
                                  " --json --full " + dir.file("large.dff") + " | wc -c");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    // Output above ten times the file's size would not fit into twice its size plus 48 MiB once
    // the file is over 6 MiB, so holding it all in memory would break the limit.
    EXPECT_GT(std::stoull(outcome.out), 10u * bytes.size()) << "the arrays are all there";
}

TEST(DffInfoProgram, RunningOutOfMemorySaysSo) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer reserves more address space than any limit allows";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "the sanitizer reserves more address space than any limit allows";
#endif
#endif
    TempDir dir;
    // 400000 geometries of 128 bytes make a file of about 51 MB, small on disk but costly once
    // each geometry needs objects of its own.
    const Bytes bytes = manyEmptyGeometries(400000);
    writeFile(dir.file("many.dff"), bytes);
    // Room for the program and the file, not for a summary of each geometry.
    const uint64_t limitKb = (bytes.size() + (48u << 20)) / 1024;
    const CommandOutcome outcome =
        runScript(dir.path(), "ulimit -v " + std::to_string(limitKb) + "; " + DFFINFO_PATH + " " +
                                  dir.file("many.dff") + " >/dev/null");
    // A shell reports a command killed by signal n as 128 + n, so an uncaught allocation failure
    // that aborts would show as 134. The program has to catch it and name the file it was reading.
    ASSERT_LT(outcome.status, 128) << "ended by a signal";
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "dffinfo: " + dir.file("many.dff") + ": out of memory\n");
}

}  // namespace
