// dffrender: arguments, pictures and sheets as files, what goes wrong and what it leaves.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "fixtures/picture_clumps.h"
#include "fixtures/texture_pictures.h"
#include "pictures/contact_sheet.h"
#include "tests/pictures/png_reading.h"
#include "tests/rw/section_bytes.h"
#include "tests/support/test_support.h"
#include "tests/tools/common/command_runs.h"
#include "tools/dffrender/dffrender_command.h"

namespace {

using fixture::singleGeometryClump;
using fixture::squareFacingZ;
using fixture::triangleGeometry;

// Drawn pixels are judged by isRed and isGreen, not compared with these values. As they stand they
// pass with room to spare: 220 is above 120 and more than twice 40 and 30, and 200 is more than
// twice 30 and 60.
constexpr ColorRGBA kRed{220, 40, 30, 255};
constexpr ColorRGBA kGreen{30, 200, 60, 255};

// Calls the command inside the test process. What needs a shell, a limit or an environment
// variable of its own goes through Dffrender::program instead, which starts the built program.
CommandOutcome run(const std::vector<std::string>& arguments) {
    return runCaptured(runDffrender, arguments);
}

// Reddish, greenish: the colour's own channel well above the others.
bool isRed(ColorRGBA c) {
    // Ratios leave room for shading: 150, 30, 20 still counts as red, while white or grey fails
    // because no channel is twice another. At 120 or below nothing counts, so near-black never
    // passes.
    return c.red > 120 && c.red > 2 * c.green && c.red > 2 * c.blue;
}
bool isGreen(ColorRGBA c) {
    return c.green > 120 && c.green > 2 * c.red && c.green > 2 * c.blue;
}

// Each test gets its own fixture object and so its own `dir`. The tests that compare the whole
// folder listing rely on that: a file left by another test would fail them.
class Dffrender : public testing::Test {
  protected:
    // A file of a square facing the front, filling the middle of its picture.
    std::string modelFile(const std::string& name, ColorRGBA colour, int clumps = 1) {
        Bytes bytes;
        // The clumps are written one after another with nothing around them, so with `clumps` at 2
        // the file holds two complete clump sections of the same square and colour.
        for (int i = 0; i < clumps; ++i) {
            RwClumpSection clump =
                singleGeometryClump(triangleGeometry(squareFacingZ(0, 0, 0, 1), colour));
            const Bytes one = written(clump);
            bytes.insert(bytes.end(), one.begin(), one.end());
        }
        writeFile(dir.file(name), bytes);
        return dir.file(name);
    }
    // Gives a file that opens but does not parse. The clump's header, the Struct's header and its
    // three numbers take 12 bytes each, so the bad header starts at 12 + 12 + 12 = 36, the
    // position the expected messages name. The clump's size of 36 covers Struct header, numbers
    // and bad header; change the layout and both figures move.
    std::string brokenFile(const std::string& name) {
        // A clump whose Struct is followed by a header of type 0, not the frame list.
        writeFile(dir.file(name),
                  cat({header(16, 36), header(1, 12), u32s({1, 0, 0}), header(0, 0)}));
        return dir.file(name);
    }

    // `environment` is pasted as shell text in front of the program, so it may be a variable
    // assignment or a command that ends in `&&`. The script runs in the test's folder, which lets
    // `arguments` use bare file names.
    CommandOutcome program(const std::string& arguments, const std::string& environment = "") {
        return runScript(dir.path(), environment + " '" DFFRENDER_PATH "' " + arguments);
    }

    TempDir dir;
};

struct UsageCase {
    std::string name;
    std::vector<std::string> arguments;
    // Only the part that differs from row to row; the test adds the program's name in front and
    // the usage lines behind.
    std::string problem;
};

// Has no folder and makes no files. The a.dff of the rows is not written by these tests, so the
// arguments must be refused before an input is opened, or the message would be about the file.
class DffrenderUsage : public testing::TestWithParam<UsageCase> {};

TEST_P(DffrenderUsage, IsRefusedWithTheUsage) {
    const CommandOutcome result = run(GetParam().arguments);
    EXPECT_EQ(result.status, kDffrenderUsageError);
    EXPECT_EQ(result.err, "dffrender: " + GetParam().problem +
                              "\nusage: dffrender FILE.dff -o OUT.png [-q] [OPTIONS]\n"
                              "       dffrender [-r] FOLDER|FILE.dff... -o DIR [-q] [OPTIONS]\n"
                              "       dffrender --sheet -o SHEET.png [--columns N] [-r] [-q] "
                              "[OPTIONS]\n"
                              "                 FILE.dff|FOLDER...\n");
    EXPECT_EQ(result.out, "");
}

// Shared by four rows. 15 and 4097 lie just outside the range, and 2e3 is refused for its form,
// although 2000 would be in range.
const std::string kSize = "--size needs a number of pixels from 16 to 4096";

INSTANTIATE_TEST_SUITE_P(
    BadArguments, DffrenderUsage,
    testing::Values(
        UsageCase{"NoFile", {}, "no input file"},
        UsageCase{"NoOutput", {"a.dff"}, "no output file: -o OUT.png"},
        UsageCase{"TwoFilesIntoAPicture",
                  {"a.dff", "b.dff", "-o", "x.PNG"},
                  "-o names a folder for the pictures of several files; --sheet draws them on "
                  "one"},
        UsageCase{"OutputMissing", {"a.dff", "-o"}, "-o needs a file"},
        UsageCase{"SizeTooSmall", {"a.dff", "-o", "x.png", "--size", "15"}, kSize},
        UsageCase{"SizeTooLarge", {"a.dff", "-o", "x.png", "--size=4097"}, kSize},
        UsageCase{"SizeNotDecimal", {"a.dff", "-o", "x.png", "--size", "2e3"}, kSize},
        UsageCase{"SizeMissing", {"a.dff", "-o", "x.png", "--size"}, kSize},
        UsageCase{"View",
                  {"a.dff", "-o", "x.png", "--view", "below"},
                  "--view needs one of front, back, left, right, top, iso"},
        UsageCase{"BackgroundDigit",
                  {"a.dff", "-o", "x.png", "--background", "12345G"},
                  "--background needs RRGGBB or transparent"},
        UsageCase{"BackgroundShort",
                  {"a.dff", "-o", "x.png", "--background", "FFF"},
                  "--background needs RRGGBB or transparent"},
        UsageCase{"ColumnsWithoutSheet",
                  {"a.dff", "-o", "x.png", "--columns", "2"},
                  "--columns is for --sheet"},
        UsageCase{"NoColumns",
                  {"--sheet", "a.dff", "-o", "x.png", "--columns", "0"},
                  "--columns needs a number of pictures from 1 up"},
        // A typo must not ask for a picture of gigabytes.
        UsageCase{"RowTooWide",
                  {"--sheet", "a.dff", "-o", "x.png", "--columns", "1000"},
                  "a sheet row of 1000 pictures of 256 pixels is wider than 16384 pixels; at "
                  "most 60 fit"},
        UsageCase{"RowOfLargePictures",
                  {"--sheet", "a.dff", "-o", "x.png", "--size", "4096", "--columns", "5"},
                  "a sheet row of 5 pictures of 4096 pixels is wider than 16384 pixels; at most "
                  "3 fit"},
        UsageCase{"TexturesAndDictionary",
                  {"a.dff", "-o", "x.png", "--textures", "t", "--txd", "a.txd"},
                  "--textures and --txd do not go together"},
        UsageCase{"Unknown", {"a.dff", "-o", "x.png", "--shiny"}, "unknown option '--shiny'"},
        UsageCase{"Near",
                  {"a.dff", "-o", "x.png", "--wires"},
                  "unknown option '--wires' (did you mean '--wire'?)"},
        UsageCase{
            "FlagWithAValue", {"a.dff", "-o", "x.png", "--wire=yes"}, "--wire takes no value"},
        // What the user typed is shown, but cannot send the terminal commands.
        UsageCase{"Escaped", {"a.dff", "-o", "x.png", "--\x1B[2J"}, "unknown option '--\\x1B[2J'"}),
    CaseName());

TEST_F(Dffrender, Help) {
    const CommandOutcome help = run({"--help"});
    EXPECT_EQ(help.status, kDffrenderSuccess);
    EXPECT_EQ(help.out.rfind("usage: dffrender FILE.dff -o OUT.png [-q] [OPTIONS]\n", 0), 0u);
}

TEST_F(Dffrender, WritesThePictureOfTheFile) {
    const std::string model = modelFile("red.dff", kRed);
    const CommandOutcome result =
        run({model, "-o", dir.file("red.png"), "--size=64", "--view", "front", "--wire"});
    EXPECT_EQ(result.status, kDffrenderSuccess) << result.err;
    EXPECT_EQ(result.out, dir.file("red.png") + "\n") << "the path of the picture written";
    EXPECT_EQ(result.err, "");
    const PngFile png = readPng(dir.file("red.png"));
    ASSERT_TRUE(png.read);
    EXPECT_FALSE(png.alpha);
    ASSERT_EQ(png.image.width, 64u);
    ASSERT_EQ(png.image.height, 64u);
    EXPECT_TRUE(isRed(png.image.at(20, 40)));
    EXPECT_FALSE(isRed(png.image.at(1, 1)));

    const CommandOutcome quiet =
        run({"-q", "-o" + dir.file("clear.png"), model, "--background", "transparent"});
    ASSERT_EQ(quiet.status, kDffrenderSuccess);
    EXPECT_EQ(quiet.out + quiet.err, "") << "-q: no path";
    const PngFile clear = readPng(dir.file("clear.png"));
    EXPECT_TRUE(clear.alpha);
    EXPECT_EQ(clear.image.width, 512u) << "the default size";
    EXPECT_EQ(clear.image.at(0, 0).alpha, 0);
    EXPECT_EQ(clear.image.at(256, 256).alpha, 255);

    ASSERT_EQ(
        run({model, "-o", dir.file("blue.png"), "--background", "#0000ff", "--size", "16"}).status,
        kDffrenderSuccess);
    EXPECT_EQ(readPng(dir.file("blue.png")).image.at(0, 0).blue, 255);
}

// Arguments and the message on standard error; "DIR" stands for the test's folder.
struct FailureCase {
    const char* name;
    std::vector<std::string> arguments;
    // The complete text, compared exactly once its folder names are filled in.
    std::string err;
};

// The parameter comes through WithParamInterface because Dffrender is already a testing::Test;
// TestWithParam would bring in a second one.
class DffrenderFailure : public Dffrender, public testing::WithParamInterface<FailureCase> {
  protected:
    // Replaces the three letters and keeps the slash: with a folder /tmp/x, "DIR/a.dff" becomes
    // "/tmp/x/a.dff". The search goes on behind the inserted path, so a folder whose own path
    // contains "DIR/" is not replaced again and the loop ends.
    std::string inFolder(std::string text) const {
        for (size_t at = text.find("DIR/"); at != std::string::npos; at = text.find("DIR/", at)) {
            text.replace(at, 3, dir.path());
            at += dir.path().size();
        }
        return text;
    }
};

TEST_P(DffrenderFailure, NamesItsFileAndKeepsWhatWasThere) {
    const FailureCase& row = GetParam();
    // All three files are made for every row, whether it uses them or not, so that one expected
    // listing fits all rows.
    writeFile(dir.file("old.png"), textBytes("the old picture"));
    brokenFile("broken.dff");
    modelFile("red.dff", kRed);
    std::vector<std::string> arguments;
    for (const std::string& argument : row.arguments) {
        arguments.push_back(inFolder(argument));
    }
    const CommandOutcome result = run(arguments);
    EXPECT_EQ(result.status, kDffrenderFailure);
    EXPECT_EQ(result.err, inFolder(row.err));
    EXPECT_EQ(readFile(dir.file("old.png")), textBytes("the old picture"));
    // An exact listing also shows that no partly written or temporary file is left behind. The
    // names must be given in alphabetical order.
    EXPECT_EQ(folderEntries(dir.path()),
              (std::vector<std::string>{"broken.dff", "old.png", "red.dff"}));
}

INSTANTIATE_TEST_SUITE_P(
    Files, DffrenderFailure,
    testing::Values(
        FailureCase{"AFileThatDoesNotRead",
                    {"DIR/broken.dff", "-o", "DIR/old.png"},
                    "dffrender: DIR/broken.dff: expected header of type 14 at position 36, but "
                    "got 0 instead\n"},
        FailureCase{"AMissingFile",
                    {"DIR/missing.dff", "-o", "DIR/old.png"},
                    "dffrender: DIR/missing.dff: failed to open file DIR/missing.dff for binary "
                    "reading (No such file or directory)\n"},
        // Only mdl2dff reads standard input for "-"; here it is a file's name like any other.
        FailureCase{"AMissingFileNamedDash",
                    {"-", "-o", "DIR/old.png"},
                    "dffrender: -: failed to open file - for binary reading (No such file or "
                    "directory)\n"},
        FailureCase{"AMissingDictionary",
                    {"DIR/red.dff", "-o", "DIR/old.png", "--txd", "DIR/none.txd"},
                    "dffrender: DIR/none.txd: failed to open file DIR/none.txd for binary "
                    "reading (No such file or directory)\n"},
        FailureCase{"AMissingOutputFolder",
                    {"--sheet", "DIR/red.dff", "-o", "DIR/no/such/folder.png"},
                    "dffrender: DIR/no/such/folder.png: failed to open file "
                    "DIR/no/such/folder.png for binary writing (No such file or directory)\n"}),
    CaseName());

TEST_F(Dffrender, DrawsMaterialsWithTheirTexturesAndSaysWhatIsMissing) {
    // A green square textured "grass", red where a folder gives its picture.
    RwGeometrySection geometry = triangleGeometry(squareFacingZ(0, 0, 0, 1), kGreen, "grass");
    geometry.uvMap1.allocate(geometry.positions.getCount(), nullptr);
    RwClumpSection clump = singleGeometryClump(geometry);
    writeFile(dir.file("grass.dff"), written(clump));
    makeFolder(dir.file("pictures"));
    ASSERT_TRUE(fixture::writePicture(dir.file("pictures/GRASS.tga"),
                                      RgbaImage(4, 4, {255, 255, 255, 255}),
                                      fixture::PictureFormat::kTga));
    const CommandOutcome textured = run({dir.file("grass.dff"), "-o", dir.file("t.png"), "--size",
                                         "64", "--textures", dir.file("pictures")});
    EXPECT_EQ(textured.status, kDffrenderSuccess) << textured.err;
    EXPECT_EQ(textured.err, "");
    EXPECT_TRUE(isGreen(readPng(dir.file("t.png")).image.at(32, 32)))
        << "the material's colour over a white picture";

    const CommandOutcome missing = run({"--sheet", dir.file("grass.dff"), dir.file("grass.dff"),
                                        "-o", dir.file("s.png"), "--textures", dir.path()});
    EXPECT_EQ(missing.status, kDffrenderSuccess);
    EXPECT_EQ(missing.err, "dffrender: " + dir.file("grass.dff") +
                               ": warning: texture \"grass\": no picture grass.png, .tga, .bmp, "
                               ".jpg or .jpeg in " +
                               dir.path() + "\n")
        << "once in the run";
}

// The limit is set in a shell of its own, so it ends with that shell and does not touch the files
// the test process writes.
TEST_F(Dffrender, AWriteThatFailsHalfWayLeavesTheOldFileAndNoOther) {
    modelFile("red.dff", kRed);
    writeFile(dir.file("old.png"), textBytes("the old picture"));
    // A block of 512 bytes (1024 in bash): far less than a picture of 1024 pixels.
    const CommandOutcome result = program("red.dff -o old.png --size 1024", "ulimit -f 1 &&");
    // Passing the file size limit raises SIGXFSZ, which by default ends a process. The status and
    // the message expected here need the write to return its error instead.
    EXPECT_EQ(result.status, kDffrenderFailure);
    EXPECT_EQ(result.err.rfind("dffrender: old.png: failed writing ", 0), 0u) << result.err;
    EXPECT_NE(result.err.find("File too large"), std::string::npos) << result.err;
    EXPECT_EQ(readFile(dir.file("old.png")), textBytes("the old picture"));
    EXPECT_EQ(folderEntries(dir.path()), (std::vector<std::string>{"old.png", "red.dff"}));
}

struct OutputCase {
    const char* name;
    // Has to leave the picture in got.png and remove whatever else it made.
    const char* script;  // run in the test's folder, which holds red.dff
};

class DffrenderOutput : public Dffrender, public testing::WithParamInterface<OutputCase> {};

TEST_P(DffrenderOutput, IsWrittenToStandardOutputOrAPipe) {
    modelFile("red.dff", kRed);
    const CommandOutcome result = runScript(dir.path(), GetParam().script);
    // For the row with `| cat` this is the status of cat, the last command of the pipe, so there
    // the picture read below is the real proof.
    EXPECT_EQ(result.status, 0) << result.err;
    const PngFile png = readPng(dir.file("got.png"));
    EXPECT_TRUE(png.read);
    EXPECT_EQ(png.image.width, 16u);
    // The listing also rules out a file named "-".
    EXPECT_EQ(folderEntries(dir.path()), (std::vector<std::string>{"got.png", "red.dff"}));
}

// In the AFifo row cat starts first and in the background, because opening a FIFO waits until the
// other end is open too. The program's status is kept in `s` before `wait` and `rm` overwrite
// `$?`. The picture reaches cat only if the program writes into the FIFO and does not put a new
// file in its place.
INSTANTIATE_TEST_SUITE_P(
    Outputs, DffrenderOutput,
    testing::Values(OutputCase{"StandardOutput",
                               "'" DFFRENDER_PATH "' red.dff --size 16 -o - >got.png"},
                    OutputCase{"DevStdoutIntoAPipe",
                               "'" DFFRENDER_PATH "' red.dff --size 16 -o /dev/stdout | cat "
                               ">got.png"},
                    OutputCase{"AFifo", "mkfifo fifo && { cat fifo >got.png & '" DFFRENDER_PATH
                                        "' red.dff --size 16 -o fifo; s=$?; wait; rm fifo; exit "
                                        "$s; }"}),
    CaseName());

TEST_F(Dffrender, WritesToADeviceThatStaysADevice) {
    modelFile("red.dff", kRed);
    // A device node like /dev/null takes the picture and stays a device.
    if (mknod(dir.file("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        // Making a device node takes rights that an ordinary user lacks, so the test is skipped
        // there and not failed.
        GTEST_SKIP() << "no device node can be made here";
    }
    EXPECT_EQ(run({dir.file("red.dff"), "--size", "16", "-o", dir.file("null")}).status,
              kDffrenderSuccess);
    // lstat looks at the name itself and would not follow a link. Had the picture been renamed
    // over the node, a regular file would be found here.
    struct stat status;
    ASSERT_EQ(lstat(dir.file("null").c_str(), &status), 0);
    EXPECT_TRUE(S_ISCHR(status.st_mode));
}

// A pixel of a tile's picture, `x` and `y` from its top left corner.
ColorRGBA tilePixel(const RgbaImage& sheet, const SheetLayout& layout, uint32_t tile, uint32_t x,
                    uint32_t y) {
    // Tiles are numbered along the rows from 0. With two columns, tile 2 has column 2 % 2 = 0 and
    // row 2 / 2 = 1, so it starts one gap from the left and one row height plus a gap from the
    // top.
    const uint32_t left = layout.gap + tile % layout.columns * (layout.tileSize + layout.gap);
    const uint32_t top = tile / layout.columns * layout.rowHeight() + layout.gap;
    return sheet.at(left + x, top + y);
}

ColorRGBA tileMiddle(const RgbaImage& sheet, const SheetLayout& layout, uint32_t tile) {
    return tilePixel(sheet, layout, tile, layout.tileSize / 2, layout.tileSize / 2);
}

// Counts the dark pixels, red below 100, in the strip directly under a tile's picture, as wide as
// the picture and `labelHeight` high. Zero means that no label was drawn.
size_t inkInLabel(const RgbaImage& sheet, const SheetLayout& layout, uint32_t tile) {
    const uint32_t left = layout.gap + tile % layout.columns * (layout.tileSize + layout.gap);
    const uint32_t top = tile / layout.columns * layout.rowHeight() + layout.gap + layout.tileSize;
    size_t ink = 0;
    for (uint32_t y = top; y < top + layout.labelHeight; ++y) {
        for (uint32_t x = left; x < left + layout.tileSize; ++x) {
            ink += sheet.at(x, y).red < 100;
        }
    }
    return ink;
}

TEST_F(Dffrender, FoldersGiveAPicturePerFileWithTheirTreeMirrored) {
    CurrentFolder here(dir.path());
    for (const char* folder : {"models", "models/sub", "models/sub/deeper"}) {
        makeFolder(dir.file(folder));
    }
    modelFile("models/red.dff", kRed);
    modelFile("models/sub/green.DFF", kGreen);
    modelFile("models/sub/deeper/red.dff", kGreen);
    brokenFile("models/sub/broken.dff");

    const CommandOutcome tree = run({"-r", "models", "-o", "pictures", "--size", "32"});
    EXPECT_EQ(tree.status, kDffrenderFailure);
    EXPECT_EQ(tree.err,
              "dffrender: models/sub/broken.dff: expected header of type 14 at "
              "position 36, but got 0 instead\n");
    EXPECT_EQ(folderEntries("pictures"), (std::vector<std::string>{"red.png", "sub"}));
    EXPECT_EQ(folderEntries("pictures/sub"), (std::vector<std::string>{"deeper", "green.png"}));
    EXPECT_TRUE(isGreen(readPng("pictures/sub/deeper/red.png").image.at(16, 16)));

    // Several files into one folder: the later of two names says so.
    const CommandOutcome flat =
        run({"models/red.dff", "models/sub/deeper/red.dff", "-o", "flat", "--size", "32"});
    EXPECT_EQ(flat.status, kDffrenderSuccess) << flat.err;
    EXPECT_EQ(flat.err,
              "dffrender: models/sub/deeper/red.dff: warning: replaces what "
              "models/red.dff wrote to flat/red.png\n");
    EXPECT_TRUE(isGreen(readPng("flat/red.png").image.at(16, 16)));

    // A sheet of a folder: a tile per file, in name order.
    const CommandOutcome sheet =
        run({"--sheet", "-r", "models/sub", "-o", "sheet.png", "--size", "32", "--columns", "3"});
    EXPECT_EQ(sheet.status, kDffrenderFailure) << "the broken file's tile";
    const PngFile png = readPng("sheet.png");
    const SheetLayout layout(3, 3, 32);
    ASSERT_EQ(png.image.width, layout.width());
    EXPECT_TRUE(isGreen(tileMiddle(png.image, layout, 1)));
    EXPECT_TRUE(isGreen(tileMiddle(png.image, layout, 2))) << "deeper/red.dff comes last";
}

TEST_F(Dffrender, ASheetPlacesTheTilesInOrderAndSurvivesABrokenFile) {
    const std::string broken = brokenFile("broken.dff");
    const CommandOutcome result =
        run({"--sheet", "-o", dir.file("sheet.png"), "--columns", "2", "--size", "64", "--view",
             "front", modelFile("red.dff", kRed), broken, modelFile("green.dff", kGreen)});
    // One bad file makes the run fail, yet the sheet is still written with the other models.
    EXPECT_EQ(result.status, kDffrenderFailure);
    EXPECT_EQ(result.err, "dffrender: " + broken +
                              ": expected header of type 14 at position 36, but got 0 instead\n");
    const PngFile png = readPng(dir.file("sheet.png"));
    ASSERT_TRUE(png.read);
    // Three tiles in two columns take two rows, which leaves a fourth place, tile 3, without a
    // picture.
    const SheetLayout layout(3, 2, 64);
    ASSERT_EQ(png.image.width, layout.width());
    ASSERT_EQ(png.image.height, layout.height());
    EXPECT_TRUE(isRed(tileMiddle(png.image, layout, 0)));
    // The broken file's tile: its message on a pale red.
    const ColorRGBA failure = tilePixel(png.image, layout, 1, 1, 1);
    // Pale red means red clearly above green while green stays high: 250 and 210 pass, but the
    // model's own red, with green at 40, does not. The cast prints the channel as a number, not as
    // a character.
    EXPECT_TRUE(failure.red > failure.green + 16 && failure.green > 150) << int(failure.green);
    EXPECT_TRUE(isGreen(tileMiddle(png.image, layout, 2)));
    const ColorRGBA empty = tileMiddle(png.image, layout, 3);
    // The corner lies in the gap around the tiles, so it shows the sheet's bare colour.
    const ColorRGBA canvas = png.image.at(0, 0);
    EXPECT_TRUE(empty.red == canvas.red && empty.blue == canvas.blue)
        << "the fourth place stays empty";
    for (uint32_t tile = 0; tile < 3; ++tile) {
        // The broken file's tile, number 1, has to have a label as well.
        EXPECT_GT(inkInLabel(png.image, layout, tile), 20u) << "tile " << tile << " has a label";
    }
    EXPECT_EQ(inkInLabel(png.image, layout, 3), 0u);
}

TEST_F(Dffrender, ASheetHasATileForEachClumpOfAFile) {
    const CommandOutcome result =
        run({"--sheet", "-o", dir.file("sheet.png"), "--size", "32", modelFile("two.dff", kRed, 2),
             modelFile("one.dff", kGreen)});
    EXPECT_EQ(result.status, kDffrenderSuccess) << result.err;
    const PngFile png = readPng(dir.file("sheet.png"));
    // Three tiles, as square as can be: two columns of two rows.
    const SheetLayout layout(3, 2, 32);
    EXPECT_EQ(png.image.width, layout.width());
    EXPECT_EQ(png.image.height, layout.height());
    // Tile 1 is the second clump of two.dff, which pushes the green model of one.dff on to tile 2.
    EXPECT_TRUE(isRed(tileMiddle(png.image, layout, 1)));
    EXPECT_TRUE(isGreen(tileMiddle(png.image, layout, 2)));
}

struct DriverCase {
    const char* name;
    const char* environment;  // Mesa's own overrides, which make it a driver of another age
    const char* lacking;      // the end of the message
};

class DffrenderWithoutOpenGl21 : public Dffrender,
                                 public testing::WithParamInterface<DriverCase> {};

TEST_P(DffrenderWithoutOpenGl21, SaysWhatTheDriverGivesAndWritesNothing) {
    modelFile("red.dff", kRed);
    for (const char* arguments : {"red.dff -o got.png", "--sheet -o got.png red.dff"}) {
        const CommandOutcome result = program(arguments, GetParam().environment);
        EXPECT_EQ(result.status, kDffrenderFailure) << arguments;
        EXPECT_EQ(result.err.rfind("dffrender: no OpenGL 2.1 with framebuffer objects: ", 0), 0u)
            << result.err;
        EXPECT_NE(result.err.find(GetParam().lacking), std::string::npos) << result.err;
        EXPECT_EQ(folderEntries(dir.path()), (std::vector<std::string>{"red.dff"}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, DffrenderWithoutOpenGl21,
    testing::Values(DriverCase{"OpenGl20", "MESA_GL_VERSION_OVERRIDE=2.0", " gives OpenGL 2.0"},
                    DriverCase{"OpenGl21WithoutFramebufferObjects",
                               "MESA_GL_VERSION_OVERRIDE=2.1 "
                               "MESA_EXTENSION_OVERRIDE=-GL_ARB_framebuffer_object",
                               " without framebuffer objects\n"}),
    CaseName());

// Without sample positions nothing is culled, and nothing that shows is lost with it.
TEST_F(Dffrender, DrawsTheSamePictureWhereTheDriverGivesNoSamplePositions) {
    modelFile("red.dff", kRed);
    ASSERT_EQ(program("red.dff -o culled.png --wire").status, kDffrenderSuccess);
    const CommandOutcome result =
        program("red.dff -o whole.png --wire",
                "MESA_GL_VERSION_OVERRIDE=3.1 MESA_EXTENSION_OVERRIDE=-GL_ARB_texture_multisample");
    EXPECT_EQ(result.status, kDffrenderSuccess) << result.err;
    EXPECT_EQ(readFile(dir.file("whole.png")), readFile(dir.file("culled.png")));
}

TEST_F(Dffrender, ASheetWithoutAFontHasNoLabels) {
    // A configuration that lists no font folders, so fontconfig finds no font on any machine. It
    // is passed in the environment of a separate process, which leaves the test process with its
    // own fonts.
    writeFile(dir.file("fonts.conf"),
              textBytes("<?xml version=\"1.0\"?><fontconfig></fontconfig>"));
    modelFile("red.dff", kRed);
    const CommandOutcome result =
        program("--sheet -o sheet.png red.dff", "FONTCONFIG_FILE=\"$PWD/fonts.conf\"");
    // Missing labels are worth a warning only: the run succeeds and the sheet is written.
    EXPECT_EQ(result.status, kDffrenderSuccess);
    EXPECT_EQ(result.err, "dffrender: warning: no font found: the sheet has no labels\n");
    EXPECT_TRUE(readPng(dir.file("sheet.png")).read);
}

}  // namespace
