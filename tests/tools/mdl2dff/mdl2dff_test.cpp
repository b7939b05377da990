// The command-line converter: arguments, output lines, error lines and exit statuses.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fixtures/model_file_builder.h"
#include "tests/support/test_support.h"
#include "tests/tools/common/command_runs.h"
#include "tools/mdl2dff/mdl2dff_command.h"

namespace {

using Outcome = CommandOutcome;

// Runs the command inside the test process with both output streams captured. `utf8Terminal`
// decides how bytes outside ASCII in a message are shown: converted to UTF-8 when true, left as
// they are when false.
Outcome run(const std::vector<std::string>& arguments, bool utf8Terminal = true) {
    return runCaptured(runMdl2dff, arguments, utf8Terminal);
}

const char kUsage[] =
    "usage: mdl2dff [-o DIR] [-q] [-r] [-n] [--rw-version V] [--ignore-checksum]\n"
    "               [--rename-duplicates] [--preview] [--gltf] [--textures DIR\n"
    "               [--txd-platform d3d8|d3d9] [--texture-format dxt|8888]]\n"
    "               FILE.mdl|FOLDER...\n"
    "       mdl2dff --list [--json] [-r] [--ignore-checksum] FILE.mdl|FOLDER...\n";

// The last line of a run without -q.
std::string summary(const std::string& counts) {
    // The caller writes the counts out in full, because the words change with the number: "1 file,
    // 1 model written, 0 files failed".
    return "mdl2dff: " + counts + "\n";
}

// The files of a test live in its own temporary folder. run() calls the command in this process,
// so paths must be given in full; shell() starts the built program with that folder as its working
// directory, so scripts can use plain names such as in.mdl.
class Mdl2dff : public testing::Test {
  protected:
    // A model file of the given models, by name.
    std::string modelFile(const std::string& file, const std::vector<std::string>& names) {
        std::string path = dir.file(file);
        writeFile(path, fixture::buildModelFile(fixture::triangleModels(names)).compressed());
        return path;
    }
    // A model that converts to about 20 KB.
    std::string largerModelFile(const std::string& file, const std::string& name) {
        // The output has to be larger than the 4096 bytes that the file size limit test allows, or
        // the write there would succeed.
        std::string path = dir.file(file);
        writeFile(path, fixture::buildModelFile(
                            fixture::singleMeshModel(
                                fixture::gridMesh(fixture::format::kUv1, 20, 20), name))
                            .compressed());
        return path;
    }
    // A file that is no model file: its list head points past its end.
    std::string brokenFile(const std::string& file) {
        std::string path = dir.file(file);
        // 4 + 28 + 4 = 36 bytes, the stream size that the error message reports. The last four
        // bytes, at offset 32, hold the list head: 999 lies far beyond the end.
        writeFile(path, cat({textBytes("QMDL"), Bytes(28, 0), u32s({999})}));
        return path;
    }

    // Runs a shell script in the test's folder, with the built program as $MDL2DFF; what
    // the script does not redirect itself is captured.
    Outcome shell(const std::string& script) {
        // Set in this process and inherited by the shell that runScript starts, so a script can
        // name the program without knowing where the build put it.
        setenv("MDL2DFF", MDL2DFF_PATH, 1);
        return runScript(dir.path(), script);
    }

    TempDir dir;
};

TEST_F(Mdl2dff, ConvertsEveryFileAndPrintsThePathsWritten) {
    std::string a = modelFile("a.mdl", {"tree", "rock"});
    std::string b = modelFile("b.mdl", {"hero"});
    std::string out = dir.file("new/out");  // made by the run, parents too
    Outcome result = run({"-o", out, a, b});
    EXPECT_EQ(result.status, kMdl2dffSuccess);
    // The paths come in the order of the arguments and, within a file, in the order of its models.
    EXPECT_EQ(result.out, out + "/tree.dff\n" + out + "/rock.dff\n" + out + "/hero.dff\n");
    EXPECT_EQ(result.err, summary("2 files, 3 models written, 0 files failed"));
    EXPECT_TRUE(fileExists(out + "/hero.dff"));

    // This also covers -o with its folder in the same argument, and a second run over files that
    // the first one left in the folder.
    Outcome quiet = run({"-q", "-o" + out, a});
    EXPECT_EQ(quiet.status, kMdl2dffSuccess);
    EXPECT_EQ(quiet.out, "");
    EXPECT_EQ(quiet.err, "");
}

TEST_F(Mdl2dff, GoesOnAfterAFailingFile) {
    std::string a = modelFile("a.mdl", {"first"});
    std::string bad = brokenFile("bad.mdl");
    std::string missing = dir.file("missing.mdl");
    std::string c = modelFile("c.mdl", {"last"});
    Outcome result = run({"-o", dir.path(), a, bad, missing, c});
    EXPECT_EQ(result.status, kMdl2dffFailure);
    // last.dff shows that the two failures before it did not end the run.
    EXPECT_EQ(result.out, dir.path() + "/first.dff\n" + dir.path() + "/last.dff\n");
    // Error lines follow the order of the inputs and the summary comes last. A file that cannot be
    // read and one that cannot be opened both count as failed: 4 files, of which 2 gave one model
    // each.
    EXPECT_EQ(result.err,
              "mdl2dff: " + bad +
                  ": offset out of stream: no offset 999 in stream of size 36 (not a model file)\n"
                  "mdl2dff: " +
                  missing + ": failed to open file " + missing +
                  " for binary reading (No such file or directory)\n" +
                  summary("4 files, 2 models written, 2 files failed"));
}

TEST_F(Mdl2dff, ShowsMessagesAsTheWindowDoes) {
    // A model whose geometry says it has a split of 4 indices: the triangle builder fails
    // with a message that has no text at all, which gets the window's caption, and its
    // cause.
    fixture::Model model = fixture::singleMeshModel(fixture::triangleMesh(), "odd");
    model.meshes[0].splits = {{0, {0, 1, 2, 0}}};
    std::string path = dir.file("odd.mdl");
    writeFile(path, fixture::buildModelFile(model).bytes);
    Outcome result = run({"-o", dir.path(), path});
    EXPECT_EQ(result.status, kMdl2dffFailure);
    EXPECT_EQ(result.err, "mdl2dff: " + path + ": extraction failed (damaged model data)\n" +
                              summary("1 file, 0 models written, 1 file failed"));

    // A name in Windows-1252 reaches a UTF-8 terminal readably, and other terminals as it is.
    std::string latin = dir.file("caf\xE9.mdl");
    std::string shown = dir.path() + "/caf\xC3\xA9.mdl";
    const std::string missing = " for binary reading (No such file or directory)\n" +
                                summary("1 file, 0 models written, 1 file failed");
    Outcome utf8 = run({"-o", dir.path(), latin}, true);
    EXPECT_EQ(utf8.err, "mdl2dff: " + shown + ": failed to open file " + shown + missing);
    Outcome raw = run({"-o", dir.path(), latin}, false);
    EXPECT_EQ(raw.err, "mdl2dff: " + latin + ": failed to open file " + latin + missing);
}

TEST_F(Mdl2dff, AnOutputFolderThatCannotBeMadeEndsTheRun) {
    std::string file = dir.file("plain-file");
    writeFile(file, Bytes{1});
    std::string a = modelFile("a.mdl", {"first"});
    // A regular file cannot be the parent of a folder, so creation fails for the superuser too.
    Outcome result = run({"-o", file + "/out", a});
    EXPECT_EQ(result.status, kMdl2dffFailure);
    // There is no summary line, because the run ends before it takes up any input.
    EXPECT_EQ(result.err, "mdl2dff: cannot create " + file + "/out: Not a directory\n");
    EXPECT_EQ(result.out, "");
}

// One refused command line. `problem` is the text expected between the program's name and the
// usage line.
struct UsageCase {
    std::string name;
    std::vector<std::string> arguments;
    std::string problem;
};

class Mdl2dffUsage : public testing::TestWithParam<UsageCase> {};

const std::string kNeedsVersion =
    "--rw-version needs a RenderWare version: 3.3.0.2, 3.4.0.3, 3.5.0.0, 3.6.0.3 or another "
    "3.x.y.z from 3.1.0.1 to 3.7.0.2";

TEST_P(Mdl2dffUsage, IsRefusedWithTheUsage) {
    Outcome result = run(GetParam().arguments);
    EXPECT_EQ(result.status, kMdl2dffUsageError);
    EXPECT_EQ(result.err, "mdl2dff: " + GetParam().problem + "\n" + kUsage);
    EXPECT_EQ(result.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    BadArguments, Mdl2dffUsage,
    testing::Values(
        UsageCase{"NoFile", {}, "no input file"},
        UsageCase{"OptionsAlone", {"-q", "--output=out"}, "no input file"},
        UsageCase{"FolderMissing", {"-o"}, "-o needs a folder"},
        // An empty folder would be the root of the file system.
        UsageCase{"FolderEmpty", {"-o", "", "a.mdl"}, "-o needs a folder"},
        UsageCase{"Unknown", {"-x", "a.mdl"}, "unknown option '-x'"},
        UsageCase{
            "Near", {"--quite", "a.mdl"}, "unknown option '--quite' (did you mean '--quiet'?)"},
        // What the user typed is shown, but cannot send the terminal commands.
        UsageCase{"Escaped", {"-\x1B[2J", "a.mdl"}, "unknown option '-\\x1B[2J'"},
        UsageCase{"VersionMissing", {"--rw-version"}, kNeedsVersion},
        UsageCase{"VersionOfNoRelease", {"--rw-version", "3.8.0.0", "a.mdl"}, kNeedsVersion},
        UsageCase{"VersionOfTwoParts", {"--rw-version=3.6", "a.mdl"}, kNeedsVersion},
        UsageCase{"OtherPlatform",
                  {"--textures", "t", "--txd-platform", "ps2", "a.mdl"},
                  "--txd-platform needs d3d8 or d3d9"},
        UsageCase{"OtherTextureFormat",
                  {"--textures", "t", "--texture-format", "dxt3", "a.mdl"},
                  "--texture-format needs dxt or 8888"},
        UsageCase{"PlatformWithoutTextures",
                  {"--txd-platform", "d3d8", "a.mdl"},
                  "--txd-platform needs --textures DIR"},
        UsageCase{"FormatWithoutTextures",
                  {"--texture-format", "8888", "a.mdl"},
                  "--texture-format needs --textures DIR"}),
    CaseName());

TEST_F(Mdl2dff, GltfWritesAGlbBesideEachDff) {
    std::string a = modelFile("a.mdl", {"tree", "rock"});
    Outcome result = run({"--gltf", "-q", "-o", dir.path(), a});
    EXPECT_EQ(result.status, kMdl2dffSuccess) << result.err;
    EXPECT_EQ(result.out + result.err, "");
    for (const char* name : {"tree.glb", "rock.glb"}) {
        const Bytes glb = readFile(dir.file(name));
        // ASSERT, because the next line reads four bytes from the start and would run past the end
        // of a shorter file.
        ASSERT_GE(glb.size(), 4u) << name;
        EXPECT_EQ(Bytes(glb.begin(), glb.begin() + 4), textBytes("glTF")) << name;
    }
}

// The release asked for reaches every file of the run, in its first header at least; what
// it lays out is pinned by the tests of written bytes.
TEST_F(Mdl2dff, RwVersionStampsTheFilesOfTheRun) {
    const std::string file = modelFile("a.mdl", {"tree", "rock"});
    Outcome result = run({"-q", "--rw-version", "3.4.0.3", "-o", dir.path(), file});
    EXPECT_EQ(result.status, kMdl2dffSuccess) << result.err;
    EXPECT_EQ(result.out + result.err, "");
    for (const char* name : {"tree.dff", "rock.dff"}) {
        const Bytes dff = readFile(dir.file(name));
        ASSERT_GE(dff.size(), 12u) << name;
        EXPECT_EQ(toHex(Bytes(dff.begin() + 8, dff.begin() + 12)), "ff ff 03 10") << name;
    }
}

// One warning per model of what dffinfo --check would find that a game gets wrong: an error,
// or a warning of the game's own; other warnings are the model's data and said by the check.
TEST_F(Mdl2dff, AModelWhoseFileTheCheckWouldFaultIsWarnedAboutOnce) {
    fixture::Model culled = fixture::triangleModel("culled");
    culled.meshes[0].sphere = {0, 0, 0, 0.1f};
    fixture::Model twice = fixture::triangleModel("twice", fixture::format::kSkinned);
    fixture::Node root = fixture::node("twice", {fixture::node("arm")});
    root.skeleton = std::vector<fixture::Bone>{{5, 0, 0}, {5, 0, 1}};
    twice.nodes = {root};
    twice.meshes[0].boneMatrices = std::vector<fixture::Matrix>(4, fixture::identityMatrix());
    fixture::Model heavy = fixture::triangleModel("heavy");
    heavy.meshes[0].format = fixture::format::kSkinned;
    heavy.meshes[0].boneMatrices = std::vector<fixture::Matrix>(4, fixture::identityMatrix());
    for (fixture::Vertex& vertex : heavy.meshes[0].vertices) {
        vertex.weights = {0.5f, 0.5f, 0.5f, 0.5f};  // a warning of the model's data alone
    }
    const std::string file = dir.file("found.mdl");
    writeFile(file, fixture::buildModelFile({culled, twice, heavy, fixture::triangleModel("clean")})
                        .compressed());
    Outcome result = run({"-q", "-o", dir.path(), file});
    EXPECT_EQ(result.status, kMdl2dffSuccess);
    EXPECT_EQ(result.err,
              "mdl2dff: " + file +
                  ": warning: model \"culled\": geometry 0: its bounding sphere leaves out 3 "
                  "vertices (the first: vertex 0): engines cull the geometry while it is in view\n"
                  "mdl2dff: " +
                  file +
                  ": warning: model \"twice\": 1 bone hierarchy entry has the bone id of an "
                  "earlier entry of the hierarchy (the first: frame 0, entries 0 and 1, bone 5)\n");

    // Several findings are one line, with how many more there are.
    fixture::Model both = culled;
    both.meshes[0].materials[0].texture = std::string(32, 'x');  // the whole field
    writeFile(file, fixture::buildModelFile({both}).compressed());
    EXPECT_EQ(run({"-q", "-o", dir.path(), file}).err,
              "mdl2dff: " + file +
                  ": warning: model \"culled\": geometry 0: its bounding sphere leaves out 3 "
                  "vertices (the first: vertex 0): engines cull the geometry while it is in view "
                  "(and 1 more that dffinfo --check finds)\n");
}

TEST_F(Mdl2dff, AModelWithoutItsGltfFileKeepsItsDffAndTheRunGoesOn) {
    // "b" names a material its mesh does not have, which glTF cannot hold; the place of
    // c.glb is taken by a folder.
    std::vector<fixture::Model> models = fixture::triangleModels({"a", "b", "c"});
    models[1].meshes[0].splits[0].material = 1;
    const std::string abc = dir.file("abc.mdl");
    writeFile(abc, fixture::buildModelFile(models).compressed());
    const std::string d = modelFile("d.mdl", {"d"});
    const std::string out = dir.file("out");
    makeFolder(out);
    makeFolder(out + "/c.glb");

    const Outcome result = run({"--gltf", "-o", out, abc, d});
    EXPECT_EQ(result.status, kMdl2dffSuccess) << result.err;
    EXPECT_EQ(result.out, out + "/a.dff\n" + out + "/a.glb\n" + out + "/b.dff\n" + out +
                              "/c.dff\n" + out + "/d.dff\n" + out + "/d.glb\n");
    EXPECT_EQ(result.err,
              "mdl2dff: " + abc +
                  ": warning: model \"b\": geometry 0: 1 triangle names a material past the 1 "
                  "of the material list (the first: triangle 0, material 1) (and 1 more that "
                  "dffinfo --check finds)\n"
                  "mdl2dff: " +
                  abc +
                  ": warning: model \"b\": no glTF file: geometry 0: 1 triangle names a "
                  "material past the 1 of the material list (the first: triangle 0, material "
                  "1)\n"
                  "mdl2dff: " +
                  abc + ": warning: model \"c\": no glTF file: " + out +
                  "/c.glb exists and is not a regular file\n" +
                  summary("2 files, 4 models written, 0 files failed; 2 glTF files not written"));
    EXPECT_EQ(namedEntries(out), (std::vector<std::string>{"a.dff", "a.glb", "b.dff", "c.dff",
                                                           "c.glb", "d.dff", "d.glb"}));

    // The .dff files are those of a run without --gltf.
    const std::string plain = dir.file("plain");
    ASSERT_EQ(run({"-q", "-o", plain, abc, d}).status, kMdl2dffSuccess);
    for (const char* name : {"a.dff", "b.dff", "c.dff", "d.dff"}) {
        EXPECT_EQ(readFile(out + "/" + name), readFile(plain + "/" + name)) << name;
    }
}

TEST_F(Mdl2dff, HelpAndTheEndOfTheOptions) {
    Outcome help = run({"--help"});
    EXPECT_EQ(help.status, kMdl2dffSuccess);
    EXPECT_EQ(help.out.rfind(kUsage, 0), 0u);
    EXPECT_EQ(run({"-h"}).out, help.out);

    // After "--" even a name that starts with a dash is a file.
    Outcome dashed = run({"--output", dir.path(), "--quiet", "--", "-odd.mdl"});
    EXPECT_EQ(dashed.status, kMdl2dffFailure);
    EXPECT_NE(dashed.err.find("failed to open file -odd.mdl for binary reading"),
              std::string::npos);
}

// Checks the built program's main as well, which run() passes by. The numbers are written out
// because they are what a calling script sees: 0 for success, 1 when a file failed, 2 for wrong
// arguments.
TEST_F(Mdl2dff, TheProgramExitsWithTheRunsStatus) {
    std::string good = modelFile("good.mdl", {"ok"});
    std::string bad = brokenFile("bad.mdl");
    EXPECT_EQ(shell("$MDL2DFF -q -o '" + dir.path() + "' '" + good + "'").status, 0);
    EXPECT_EQ(shell("$MDL2DFF -o '" + dir.path() + "' '" + good + "' '" + bad + "'").status, 1);
    EXPECT_EQ(shell("$MDL2DFF --bogus").status, 2);
    EXPECT_EQ(shell("$MDL2DFF --help").status, 0);
}

TEST_F(Mdl2dff, TheSystemsReasonFollowsTheMessage) {
    std::string empty = dir.file("empty.mdl");
    writeFile(empty, {});
    Outcome inputs = run({"-q", "-o", dir.path(), empty});
    EXPECT_EQ(inputs.status, kMdl2dffFailure);
    // The first read asks for 4 bytes, and the reason in brackets tells an empty file from one
    // that is cut short.
    EXPECT_EQ(inputs.err,
              "mdl2dff: " + empty + ": failed reading 4 Byte from file (file is empty)\n");
    // At once, where it used to read 4 GiB first.
    EXPECT_EQ(run({"-q", "-o", dir.path(), "/dev/zero"}).err,
              "mdl2dff: /dev/zero: failed to open file /dev/zero for binary reading (not a "
              "regular file or pipe)\n");

    // What is no file at a name the converter makes fails that model, and stays as it is.
    std::string lamp = modelFile("lamp.mdl", {"lamp"});
    std::string out = dir.file("out");
    ASSERT_EQ(mkdir(out.c_str(), 0777), 0);
    // Two kinds of things that are no regular file: a folder and a named pipe. The models that
    // would take their names come from separate inputs, so the failure of the first does not keep
    // the second from being tried.
    ASSERT_EQ(mkdir((out + "/lamp.dff").c_str(), 0777), 0);
    ASSERT_EQ(mkfifo((out + "/fifo.dff").c_str(), 0666), 0);
    std::string fifo = modelFile("fifo.mdl", {"fifo"});
    Outcome output = run({"-q", "-o", out, lamp, fifo});
    EXPECT_EQ(output.status, kMdl2dffFailure);
    EXPECT_EQ(output.err, "mdl2dff: " + lamp + ": " + out +
                              "/lamp.dff exists and is not a regular file\n"
                              "mdl2dff: " +
                              fifo + ": " + out + "/fifo.dff exists and is not a regular file\n");
    // No temporary file may be left beside the two that were there.
    EXPECT_EQ(folderEntries(out), (std::vector<std::string>{"fifo.dff", "lamp.dff"}));
    struct stat status;
    // lstat looks at the entry without opening it. Opening a pipe that has no writer for reading
    // would block the test.
    ASSERT_EQ(lstat((out + "/fifo.dff").c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));

    if (geteuid() != 0) {  // the superuser reads everything
        std::string locked = modelFile("locked.mdl", {"locked"});
        ASSERT_EQ(chmod(locked.c_str(), 0), 0);
        EXPECT_EQ(run({"-q", "-o", dir.path(), locked}).err,
                  "mdl2dff: " + locked + ": failed to open file " + locked +
                      " for binary reading (Permission denied)\n");
    }
}

// A name for the test and the shell script it runs. Both are string literals, so the pointers stay
// valid for the whole program; two suites share the type.
struct ScriptCase {
    const char* name;
    const char* script;
};

// WithParamInterface adds the parameter to the existing fixture. TestWithParam would bring in
// testing::Test a second time beside the one that Mdl2dff already derives from.
class Mdl2dffInput : public Mdl2dff, public testing::WithParamInterface<ScriptCase> {};

// The scripts name in.mdl and out relative to the test's folder. In the piped ones the shell
// reports the status of the last command, which is mdl2dff and not cat.
TEST_P(Mdl2dffInput, ThatIsStandardInputOrAPipeIsReadWhole) {
    modelFile("in.mdl", {"piped"});
    Outcome result = shell(GetParam().script);
    EXPECT_EQ(result.status, kMdl2dffSuccess) << result.err;
    EXPECT_EQ(result.out, "out/piped.dff\n");
}

INSTANTIATE_TEST_SUITE_P(Inputs, Mdl2dffInput,
                         testing::Values(ScriptCase{"Redirected", "$MDL2DFF -o out - < in.mdl"},
                                         ScriptCase{"Piped", "cat in.mdl | $MDL2DFF -o out -"},
                                         ScriptCase{"PipedAsDevStdin",
                                                    "cat in.mdl | $MDL2DFF -o out /dev/stdin"}),
                         CaseName());

struct RefusedInputCase {
    const char* name;
    const char* script;
    const char* said;
};

class Mdl2dffStandardInput : public Mdl2dff,
                             public testing::WithParamInterface<RefusedInputCase> {};

TEST_P(Mdl2dffStandardInput, ThatHoldsNoModelFileFailsWithTheReason) {
    Outcome result = shell(GetParam().script);
    EXPECT_EQ(result.status, kMdl2dffFailure);
    EXPECT_EQ(result.err, std::string("mdl2dff: standard input: ") + GetParam().said + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, Mdl2dffStandardInput,
    testing::Values(RefusedInputCase{"EmptyPipe", "true | $MDL2DFF -q -o out -",
                                     "failed reading 4 Byte from file (file is empty)"},
                    // At once, as a device named by its path is: /dev/zero would be read up to
                    // the bound of 2 GiB first.
                    RefusedInputCase{"EndlessDevice", "$MDL2DFF -q -o out - < /dev/zero",
                                     "not a regular file or pipe"},
                    RefusedInputCase{"EmptyDevice", "$MDL2DFF -q -o out - < /dev/null",
                                     "not a regular file or pipe"}),
    CaseName());

TEST_F(Mdl2dff, NamesAndPathsCannotSendTerminalEscapes) {
    std::string file = modelFile("escape.mdl", {"red\x1b[31m"});
    std::string out = dir.file("out\x1b[2J");
    Outcome result = run({"-o", out, file});
    EXPECT_EQ(result.status, kMdl2dffSuccess);
    // The two escape bytes are treated differently. The one in the model's name is replaced by an
    // underscore in the file name itself, whereas the one in the folder's name stays on disk and
    // is written out as \x1B when the path is printed.
    EXPECT_EQ(result.out, dir.path() + "/out\\x1B[2J/red_[31m.dff\n");

    // \a is the byte 7. It has to be made visible in both places where the error line shows the
    // path.
    std::string bell = dir.file("bell\a.mdl");
    std::string shown = dir.path() + "/bell\\x07.mdl";
    EXPECT_EQ(run({"-q", "-o", dir.path(), bell}).err,
              "mdl2dff: " + shown + ": failed to open file " + shown +
                  " for binary reading (No such file or directory)\n");
}

TEST_F(Mdl2dff, ModelsThatReplaceEachOthersFileAreWarnedAbout) {
    // qh stands three times under one name. "a/b" and "a\b" are different names that both become
    // a_b, since neither separator is kept in a file name. "solo" shares its file with no other
    // model and must not be mentioned.
    std::string file = modelFile("twins.mdl", {"qh", "a/b", "qh", "solo", "a\\b", "qh"});
    Outcome result = run({"-q", "-o", dir.path(), file});
    // Replaced files are a matter for a warning: the run still succeeds, and -q does not silence
    // the lines.
    EXPECT_EQ(result.status, kMdl2dffSuccess);
    EXPECT_EQ(result.err, "mdl2dff: " + file +
                              ": warning: 3 models are named \"qh\"; qh.dff holds the last\n"
                              "mdl2dff: " +
                              file +
                              ": warning: 2 models give the file name a_b.dff; it holds the "
                              "last, \"a\\b\"\n");
}

TEST_F(Mdl2dff, TrianglesPastTheVerticesAreWarnedAboutOncePerModel) {
    fixture::Model empty = fixture::triangleModel("NAME");
    // Without vertices every index is out of range, so the 9 indices give 3 stray triangles.
    empty.meshes[0].vertices.clear();
    empty.meshes[0].splits = {{0, {0, 1, 2, 3, 4, 5, 6, 7, 8}}};
    fixture::Model one = fixture::triangleModel("one");
    // The model has vertices 0 to 2. The triangle 0, 1, 2 is good and 0, 1, 3 is not, which makes
    // 1.
    one.meshes[0].splits = {{0, {0, 1, 2, 0, 1, 3}}};
    fixture::Model two = fixture::triangleModel("two");
    two.meshes[0].splits = {{0, {0, 1, 2, 0, 1, 3}}};
    // The copy is made after the first mesh got its indices and then receives its own. The first
    // mesh has 1 stray triangle and the second has 2, reported together as 3 in a single line for
    // the model.
    two.meshes.push_back(two.meshes[0]);
    two.meshes[1].splits = {{0, {5, 5, 5, 6, 6, 6}}};
    const std::string file = dir.file("stray.mdl");
    writeFile(
        file,
        fixture::buildModelFile({empty, one, two, fixture::triangleModel("clean")}).compressed());
    Outcome result = run({"-q", "-o", dir.path(), file});
    EXPECT_EQ(result.status, kMdl2dffSuccess);
    // The wording changes with the number of meshes: a single mesh is reported with its vertex
    // count, several with the number of meshes. The model "clean" has no line, and leaving
    // triangles out does not fail the run.
    EXPECT_EQ(result.err,
              "mdl2dff: " + file +
                  ": warning: model \"NAME\": 3 triangles name vertices past its 0 vertices; "
                  "left out\n"
                  "mdl2dff: " +
                  file +
                  ": warning: model \"one\": 1 triangle names vertices past its 3 vertices; "
                  "left out\n"
                  "mdl2dff: " +
                  file +
                  ": warning: model \"two\": 3 triangles name vertices past the vertices of "
                  "their 2 meshes; left out\n");
}

TEST_F(Mdl2dff, ALostStandardOutputFailsTheCommand) {
    if (!fileExists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    std::string file = modelFile("in.mdl", {"kept"});
    // This device can be opened for writing, but what is written to it fails with "No space left
    // on device".
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    CapturedStream err;
    // Called directly, because run() would capture standard output where this test needs a stream
    // that fails.
    int status = runMdl2dff({"-o", dir.path(), file}, full, err.stream(), true);
    std::fclose(full);
    EXPECT_EQ(status, kMdl2dffFailure);
    // The model counts as written and its file as not failed, so the summary alone looks like
    // success. The lost output is reported in a line after it and turns the status into a failure.
    EXPECT_EQ(
        err.text(),
        summary("1 file, 1 model written, 0 files failed") +
            "mdl2dff: standard output: failed to print text to file (No space left on device)\n");
    EXPECT_TRUE(fileExists(dir.file("kept.dff"))) << "the conversion itself went on";
}

// The same loss seen from the shell: the script sends standard output to the full device, while
// standard error is still captured.
class Mdl2dffOnAFullDisk : public Mdl2dff, public testing::WithParamInterface<ScriptCase> {};

TEST_P(Mdl2dffOnAFullDisk, FailsTheCommandThatCannotWriteItsOutput) {
    if (!fileExists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    modelFile("in.mdl", {"kept"});
    Outcome result = shell(GetParam().script);
    EXPECT_EQ(result.status, kMdl2dffFailure);
    EXPECT_NE(result.err.find("standard output: failed to print text to file"), std::string::npos);
}

// Help converts nothing and would otherwise succeed, so its row shows that printing the usage is
// checked for failure too.
INSTANTIATE_TEST_SUITE_P(Outputs, Mdl2dffOnAFullDisk,
                         testing::Values(ScriptCase{"Paths", "$MDL2DFF -o out in.mdl >/dev/full"},
                                         ScriptCase{"Help", "$MDL2DFF --help >/dev/full"}),
                         CaseName());

TEST_F(Mdl2dff, ADamagedFileConvertsOnlyWhenTheChecksumIsIgnored) {
    std::string file = modelFile("dented.mdl", {"dented"});
    Bytes bytes = readFile(file);
    // Flipping one bit leaves the compressed data itself intact, so the model can still be
    // unpacked whole. Just the stored checksum no longer agrees with it.
    bytes.back() ^= 0x01;  // the last byte of the Adler-32 trailer
    writeFile(file, bytes);
    Outcome checked = run({"-o", dir.path(), file});
    EXPECT_EQ(checked.status, kMdl2dffFailure);
    EXPECT_NE(checked.err.find(": compressed data is damaged: checksum "), std::string::npos)
        << checked.err;
    // This also prepares the second run: as the file is absent now, finding it afterwards proves
    // that the run with --ignore-checksum wrote it.
    EXPECT_FALSE(fileExists(dir.file("dented.dff")));

    Outcome ignored = run({"--ignore-checksum", "-o", dir.path(), file});
    EXPECT_EQ(ignored.status, kMdl2dffSuccess) << ignored.err;
    EXPECT_TRUE(fileExists(dir.file("dented.dff")));
}

TEST_F(Mdl2dff, AFileSizeLimitFailsTheWriteAndLeavesNoPart) {
    // The input is written by the test process, which the limit does not bind: ulimit holds for
    // the script's shell and the program it starts. The output of about 20 KB then passes the 4096
    // bytes allowed.
    largerModelFile("in.mdl", "large");
    writeFile(dir.file("large.dff"), textBytes("an earlier run"));
    // 8 blocks of 512 bytes: the program must not be ended by the limit's signal.
    Outcome result = shell("ulimit -f 8 && $MDL2DFF -o . in.mdl");
    // An ordinary failure status shows that the program lived on to report the error.
    EXPECT_EQ(result.status, kMdl2dffFailure);
    EXPECT_NE(result.err.find(" Byte to file (./large.dff: File too large)\n"), std::string::npos)
        << result.err;
    // The earlier file must keep its bytes, so the new contents may not be written over it in
    // place. The listing after this shows that no partial file stays behind under another name
    // either.
    EXPECT_EQ(readFile(dir.file("large.dff")), textBytes("an earlier run"));
    EXPECT_EQ(folderEntries(dir.path()), (std::vector<std::string>{"in.mdl", "large.dff"}));
}

}  // namespace
