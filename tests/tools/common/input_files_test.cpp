// The files of a run's folders, as every program collects them: the kind's extension in any
// case, name order, subfolders under -r, and what cannot be looked at said, never skipped
// silently.
#include "tools/common/input_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

const InputKind kModels = {".dff", "reads"};

struct Collected {
    std::vector<std::string> inputs;  // "PATH SUBFOLDER", or "PATH: PROBLEM"
    std::vector<std::string> warnings;
};

Collected collect(const std::vector<std::string>& operands, bool recursive) {
    Collected result;
    for (const InputFile& input : collectInputFiles(
             operands, kModels, recursive, [&](const std::string& path, const std::string& text) {
                 result.warnings.push_back(path + ": " + text);
             })) {
        result.inputs.push_back(input.problem.empty() ? input.path + " " + input.subfolder
                                                      : input.path + ": " + input.problem);
    }
    return result;
}

TEST(InputFiles, AFolderGivesTheFilesOfItsKindInNameOrder) {
    TempDir dir;
    CurrentFolder here(dir.path());
    makeFolder("models");
    makeFolder("models/sub");
    makeFolder("models/empty");
    for (const char* name : {"models/b.DFF", "models/a.dff", "models/.dff", "models/c.mdl",
                             "models/sub/d.dff", "models/dff"}) {
        writeFile(name, Bytes{1});
    }
    const Collected flat = collect({"models"}, false);
    // ".dff" is what mdl2dff writes for a model without a name.
    EXPECT_EQ(flat.inputs,
              (std::vector<std::string>{"models/.dff ", "models/a.dff ", "models/b.DFF "}));
    EXPECT_TRUE(flat.warnings.empty());

    const Collected deep = collect({"models/", "models/empty", "models/c.mdl"}, true);
    EXPECT_EQ(deep.inputs,
              (std::vector<std::string>{"models/.dff ", "models/a.dff ", "models/b.DFF ",
                                        "models/sub/d.dff sub", "models/c.mdl "}))
        << "a file named is taken whatever it is";
    EXPECT_EQ(deep.warnings,
              std::vector<std::string>{"models/empty: warning: no .dff file in this folder"});
    EXPECT_EQ(collect({"models/sub/.."}, false).inputs.size(), 3u);
}

// Paths the system refuses as too long: the folder lists names whose paths it cannot take.
TEST(InputFiles, PathsTooLongForTheSystemAreSaidWithTheirFolder) {
    TempDir dir;
    CurrentFolder here(dir.path());
    makeFolder("models");
    const std::string longName(200, 'n');
    writeFile("models/a.dff", Bytes{1});
    writeFile("models/" + longName + ".dff", Bytes{1});
    makeFolder("models/" + longName);
    writeFile("models/" + longName + "/b.dff", Bytes{1});
    // The folder's own path fits, its entries' do not: ./././.../models.
    std::string root;
    while (root.size() < 4000) {
        root += "./";
    }
    root += "models";
    const Collected result = collect({root}, true);
    EXPECT_EQ(result.inputs, (std::vector<std::string>{root + "/a.dff ",
                                                       root + "/" + longName + ".dff "}))
        << "a file of the kind fails as it is opened, with the system's reason";
    EXPECT_EQ(result.warnings,
              std::vector<std::string>{root +
                                       ": warning: 2 entries of this folder cannot be looked at, "
                                       "and what they hold is not read (File name too long)"});
}

}  // namespace
