// The option parser every program reads its command line with.
#include "tools/common/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

enum { kOutput, kQuiet, kSheet, kSheen };

// A 0 means the option has no short letter, and a null last field makes it a flag; otherwise that
// text ends the message "needs a folder". "sheet" and "sheen" differ in one letter so that a
// single typo can lie equally near to both.
const std::vector<OptionRow> kTable = {
    {kOutput, 'o', "output", "a folder"},
    {kQuiet, 'q', "quiet", nullptr},
    {kSheet, 0, "sheet", nullptr},
    {kSheen, 0, "sheen", nullptr},
};

// One command line and what the parser must make of it. An empty problem means that the line must
// parse; a row with a problem leaves options and operands empty, as they are then not compared.
struct ParseCase {
    std::string name;
    std::vector<std::string> arguments;
    std::string options;   // "NAME=VALUE" of each option read, as given, joined by spaces
    std::string operands;  // joined by "|"
    std::string problem;   // when the arguments make no command
};

class Options : public testing::TestWithParam<ParseCase> {};

TEST_P(Options, ReadAsWritten) {
    const ParseCase& c = GetParam();
    ParsedCommandLine parsed;
    std::string problem;
    const bool read = parseOptions(c.arguments, kTable, parsed, problem);
    // The message is compared before the early return, so a refused line is still checked for its
    // exact words. The result must be true exactly when the row names no problem.
    EXPECT_EQ(problem, c.problem);
    EXPECT_EQ(read, c.problem.empty());
    if (!read) {
        return;
    }
    std::string options;
    for (const GivenOption& option : parsed.options) {
        // The equals sign is added for flags too: "-q" has no value and reads "-q=", so "-q x
        // --quiet" gives "-q= --quiet=". The name keeps its dashes, which shows whether the short
        // or the long form was given.
        options += (options.empty() ? "" : " ") + option.name + "=" + option.value;
    }
    std::string operands;
    for (const std::string& operand : parsed.operands) {
        operands += (operands.empty() ? "" : "|") + operand;
    }
    EXPECT_EQ(options, c.options);
    EXPECT_EQ(operands, c.operands);
}

// A name is suggested when a single long option is one edit away. "--outpt" lacks one letter of
// "--output", and the two swapped neighbours in "--ouptut" count as one edit. "--otpt" lacks two
// letters and gets no suggestion; "--sheex" is one edit from both "--sheet" and "--sheen", so
// neither is offered.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, Options,
    testing::Values(
        ParseCase{"ShortValueApart", {"-o", "out", "a.mdl"}, "-o=out", "a.mdl", ""},
        ParseCase{"ShortValueAttached", {"-oout", "a.mdl"}, "-o=out", "a.mdl", ""},
        ParseCase{"LongValueApart", {"a.mdl", "--output", "out"}, "--output=out", "a.mdl", ""},
        ParseCase{"LongValueAfterEquals", {"--output=a=b", "x"}, "--output=a=b", "x", ""},
        // A value is taken as it stands, even when it looks like an option.
        ParseCase{"ValueLikeAnOption", {"-o", "-q"}, "-o=-q", "", ""},
        ParseCase{"Flags", {"-q", "x", "--quiet"}, "-q= --quiet=", "x", ""},
        ParseCase{"DashIsAFile", {"-", "-q"}, "-q=", "-", ""},
        ParseCase{"EmptyIsAFile", {""}, "", "", ""},
        ParseCase{"DoubleDashEndsTheOptions",
                  {"--", "-q", "--output=x", "--"},
                  "",
                  "-q|--output=x|--",
                  ""},
        ParseCase{"RepeatsInOrder", {"-o", "a", "--output=b"}, "-o=a --output=b", "", ""},
        ParseCase{"Unknown", {"--bogus", "x"}, "", "", "unknown option '--bogus'"},
        ParseCase{"UnknownShort", {"-x"}, "", "", "unknown option '-x'"},
        ParseCase{
            "UnknownIsNamedWithoutItsValue", {"--bogus=1"}, "", "", "unknown option '--bogus'"},
        // What the user typed is shown, but cannot send the terminal commands.
        ParseCase{"UnknownEscaped", {"--\x1B[2J"}, "", "", "unknown option '--\\x1B[2J'"},
        ParseCase{"SwappedLetters",
                  {"--ouptut", "x"},
                  "",
                  "",
                  "unknown option '--ouptut' (did you mean '--output'?)"},
        ParseCase{"DroppedLetter",
                  {"--outpt=x"},
                  "",
                  "",
                  "unknown option '--outpt' (did you mean '--output'?)"},
        ParseCase{"ChangedLetter",
                  {"--quist"},
                  "",
                  "",
                  "unknown option '--quist' (did you mean '--quiet'?)"},
        ParseCase{
            "OneDash", {"-quiet"}, "", "", "unknown option '-quiet' (did you mean '--quiet'?)"},
        ParseCase{"TwoEditsAway", {"--otpt"}, "", "", "unknown option '--otpt'"},
        ParseCase{"OneEditFromTwo", {"--sheex"}, "", "", "unknown option '--sheex'"},
        // Bundled short options are no option at all.
        ParseCase{"Bundled", {"-qo", "out"}, "", "", "unknown option '-qo'"},
        ParseCase{"MissingValue", {"x", "-o"}, "", "", "-o needs a folder"},
        ParseCase{"MissingLongValue", {"--output"}, "", "", "--output needs a folder"},
        // An empty folder would be the root of the file system.
        ParseCase{"EmptyValue", {"-o", "", "x"}, "", "", "-o needs a folder"},
        ParseCase{"EmptyValueAfterEquals", {"--output=", "x"}, "", "", "--output needs a folder"},
        ParseCase{"FlagWithAValue", {"--quiet=yes"}, "", "", "--quiet takes no value"}),
    CaseName());

}  // namespace
