// No program replaces a file that its run reads: an output whose place is one of the run's
// inputs (the same file, by device and inode) fails before anything is written, with
// "PATH is an input of this run; not replaced", and the input stays as it was.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "fixtures/model_file_builder.h"
#include "tests/support/test_support.h"
#include "tests/tools/common/command_runs.h"

namespace {

struct InputCase {
    std::string name;
    std::string setUp;    // shell commands in the test's folder, before the run
    std::string command;  // the run, in the test's folder
    std::string kept;     // the input that is not replaced
    std::string said;     // the line that says so, on standard error
    int status;           // 1, or 0 where the refused file is one the run may do without
    std::vector<std::string> written;  // the files of the folder afterwards
};

void PrintTo(const InputCase& row, std::ostream* out) {
    *out << row.name;
}

class OutputThatIsAnInput : public testing::TestWithParam<InputCase> {};

TEST_P(OutputThatIsAnInput, IsRefusedAndTheInputKept) {
    TempDir dir;
    // A container of two models, one.dff and two.dff made of it, and a container of the model
    // "self" to copy under names of outputs.
    writeFile(dir.file("small.mdl"),
              fixture::buildModelFile(fixture::triangleModels({"one", "two"})).compressed());
    writeFile(dir.file("self.mdl"),
              fixture::buildModelFile(fixture::triangleModels({"self"})).compressed());
    const CommandOutcome made = runScript(
        dir.path(), std::string(MDL2DFF_PATH) + " -q -o . small.mdl && " + GetParam().setUp);
    ASSERT_EQ(made.status, 0) << made.err;
    const Bytes input = readFile(dir.file(GetParam().kept));

    const CommandOutcome result = runScript(dir.path(), GetParam().command);
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_NE(result.err.find(GetParam().said + "\n"), std::string::npos) << result.err;
    EXPECT_EQ(readFile(dir.file(GetParam().kept)), input);
    EXPECT_EQ(folderEntries(dir.path()), GetParam().written);
}

const std::string kMdl2dff = MDL2DFF_PATH;
const std::string kDff2gltf = DFF2GLTF_PATH;

std::vector<InputCase> rows() {
    std::vector<InputCase> cases = {
        {"ContainerNamedLikeItsModel",
         "cp self.mdl self.dff",
         kMdl2dff + " -q -o . self.dff",
         "self.dff",
         "mdl2dff: self.dff: ./self.dff is an input of this run; not replaced",
         1,
         {"one.dff", "self.dff", "self.mdl", "small.mdl", "two.dff"}},
        // A later input is kept as well as the one being read.
        {"LaterInput",
         "mkdir out && cp self.mdl out/one.dff",
         kMdl2dff + " -q -o out small.mdl out/one.dff",
         "out/one.dff",
         "mdl2dff: small.mdl: out/one.dff is an input of this run; not replaced",
         1,
         {"one.dff", "out", "self.mdl", "small.mdl", "two.dff"}},
        // The model's .dff is written all the same.
        {"GltfBesideTheModel",
         "cp self.mdl self.glb",
         kMdl2dff + " --gltf -q -o . self.glb",
         "self.glb",
         "mdl2dff: self.glb: warning: model \"self\": no glTF file: ./self.glb is an input of "
         "this run; not replaced",
         0,
         {"one.dff", "self.dff", "self.glb", "self.mdl", "small.mdl", "two.dff"}},
        {"GlbNamedLikeItsModel",
         "cp one.dff one.glb",
         kDff2gltf + " -q -o . one.glb",
         "one.glb",
         "dff2gltf: one.glb: ./one.glb is an input of this run; not replaced",
         1,
         {"one.dff", "one.glb", "self.mdl", "small.mdl", "two.dff"}},
        // Neither file of the pair is written.
        {"SeparateBuffer",
         "cp one.dff one.bin",
         kDff2gltf + " --separate -q -o . one.bin",
         "one.bin",
         "dff2gltf: one.bin: ./one.bin is an input of this run; not replaced",
         1,
         {"one.bin", "one.dff", "self.mdl", "small.mdl", "two.dff"}},
        // The same file under another name.
        {"HardLink",
         "ln one.dff one.glb",
         kDff2gltf + " -q -o . one.dff",
         "one.dff",
         "dff2gltf: one.dff: ./one.glb is an input of this run; not replaced",
         1,
         {"one.dff", "one.glb", "self.mdl", "small.mdl", "two.dff"}},
    };
#ifdef DFFRENDER_PATH
    const std::string dffrender = DFFRENDER_PATH;
    cases.push_back({"PictureOverItsModel",
                     "true",
                     dffrender + " one.dff -o one.dff",
                     "one.dff",
                     "dffrender: one.dff: one.dff is an input of this run; not replaced",
                     1,
                     {"one.dff", "self.mdl", "small.mdl", "two.dff"}});
    // Each file's picture, OUT/NAME.png.
    cases.push_back({"PicturesOfEachFile",
                     "cp one.dff one.png",
                     dffrender + " -o . one.png two.dff",
                     "one.png",
                     "dffrender: one.png: ./one.png is an input of this run; not replaced",
                     1,
                     {"one.dff", "one.png", "self.mdl", "small.mdl", "two.dff", "two.png"}});
    // A path the user names follows its links.
    cases.push_back({"PictureThroughALink",
                     "ln -s one.dff picture.png",
                     dffrender + " one.dff -o picture.png",
                     "one.dff",
                     "dffrender: picture.png: picture.png is an input of this run; not replaced",
                     1,
                     {"one.dff", "picture.png", "self.mdl", "small.mdl", "two.dff"}});
#endif
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Runs, OutputThatIsAnInput, testing::ValuesIn(rows()), CaseName());

}  // namespace
