// The wildcards that the programs match themselves on Windows.
#include "tools/common/wildcards.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_support.h"

namespace {

TEST(Wildcards, MatchTheLastPartOfThePathInNameOrder) {
    TempDir dir;
    for (const char* name : {"b.mdl", "a.mdl", "abc.mdl", "abc.mdl.bak", "c.txt", "Upper.MDL"}) {
        writeFile(dir.file(name), Bytes{1});
    }
    makeFolder(dir.file("sub.mdl"));
    const std::string folder = dir.path() + "/";
    const auto matches = [&](const std::string& pattern) {
        std::string joined;
        for (const std::string& path : wildcardMatches(folder + pattern)) {
            EXPECT_EQ(path.rfind(folder, 0), 0u) << path;
            joined += (joined.empty() ? "" : " ") + path.substr(folder.size());
        }
        return joined;
    };
    // Here names are compared byte for byte; the Windows check runs the program on the same
    // patterns, where case does not count.
    EXPECT_EQ(matches("*.mdl"), "a.mdl abc.mdl b.mdl sub.mdl");
    EXPECT_EQ(matches("?.mdl"), "a.mdl b.mdl");
    EXPECT_EQ(matches("a*c*"), "abc.mdl abc.mdl.bak");
    EXPECT_EQ(matches("*.*.*"), "abc.mdl.bak");
    EXPECT_EQ(matches("*"), "Upper.MDL a.mdl abc.mdl abc.mdl.bak b.mdl c.txt sub.mdl");
    EXPECT_EQ(matches("x*"), "");
    EXPECT_EQ(matches("missing/*"), "");
}

}  // namespace
