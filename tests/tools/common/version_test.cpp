// What the built programs say to --version: their name and the project's version, alone on
// standard output, whatever else is on the command line.
#include "core/version.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "tests/tools/common/command_runs.h"

namespace {

struct VersionCase {
    std::string name;
    std::string command;  // the program and its arguments, run in an empty folder
    std::string expected;
};

class Version : public testing::TestWithParam<VersionCase> {};

TEST_P(Version, IsTheOnlyOutputAndNothingElseHappens) {
    TempDir dir;
    const CommandOutcome outcome = runScript(dir.path(), GetParam().command);
    ASSERT_LT(outcome.status, 128) << "ended by a signal";
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, GetParam().expected);
    EXPECT_TRUE(outcome.err.empty());
    EXPECT_FALSE(fileExists(dir.file("out"))) << "no output folder was made";
}

// "PROGRAM VERSION", the version the build gives every program.
std::string said(const char* program) {
    return std::string(program) + " " + kVorlenVersion + "\n";
}

const std::string kMdl2dff = MDL2DFF_PATH;
const std::string kDffinfo = DFFINFO_PATH;
const std::string kDff2gltf = DFF2GLTF_PATH;

std::vector<VersionCase> programs() {
    std::vector<VersionCase> cases = {
        VersionCase{"Mdl2dff", kMdl2dff + " --version", said("mdl2dff")},
        // Asked for beside work, the version is all the program does, as with --help.
        VersionCase{"Mdl2dffWithFiles", kMdl2dff + " -o out --version missing.mdl",
                    said("mdl2dff")},
        VersionCase{"Dffinfo", kDffinfo + " --version", said("dffinfo")},
        VersionCase{"DffinfoWithFiles", kDffinfo + " --json missing.dff --version",
                    said("dffinfo")},
        VersionCase{"Dff2gltf", kDff2gltf + " --version", said("dff2gltf")},
        VersionCase{"Dff2gltfWithFiles", kDff2gltf + " -o out missing.dff --version",
                    said("dff2gltf")},
    };
#ifdef DFFRENDER_PATH
    const std::string dffrender = DFFRENDER_PATH;
    cases.push_back({"Dffrender", dffrender + " --version", said("dffrender")});
    cases.push_back(
        {"DffrenderWithFiles", dffrender + " missing.dff --version -o out.png", said("dffrender")});
#endif
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Programs, Version, testing::ValuesIn(programs()), CaseName());

}  // namespace
