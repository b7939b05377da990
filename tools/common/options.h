// The options of every program, read from one table per program by one parser, so that each
// program takes them the same way and says the same things about them:
//
//   -o DIR  -oDIR  --output DIR  --output=DIR   an option with a value, short or long
//   -q  --quiet                                 a flag
//   --                                          ends the options: all that follows is a file
//   -                                           a file (standard input), as any non-option
//
// Short options are not bundled (-qo is no -q -o): a single dash and a word is far more often
// a long option typed with one dash, which the parser then names ("did you mean '--quiet'?").
// An option given twice takes its last value.
#pragma once

#include <string>
#include <vector>

// One row of a program's option table.
struct OptionRow {
    int id;                // what the program calls it
    char shortName;        // 'o' for -o, or 0 for none
    const char* longName;  // "output" for --output, or nullptr for none
    // For an option with a value, what the value must be, as "-o needs a folder" says it
    // ("a folder"); nullptr for a flag.
    const char* needs;
};

// An option as it was given.
struct GivenOption {
    int id;
    std::string name;   // as the user wrote it ("-o", "--output"), for messages
    std::string value;  // empty for a flag
    const char* needs;  // of its row: what its value must be, nullptr for a flag
};

struct ParsedCommandLine {
    std::vector<GivenOption> options;  // in the order given
    std::vector<std::string> operands;
};

// Reads `arguments` (without the program name) against `table`. Returns false, with the
// reason in `problem` (ready for "PROGRAM: PROBLEM"), for an unknown option, an option
// without its value (or with an empty one), or a flag given a value. Names the user typed
// are shown with control characters escaped.
bool parseOptions(const std::vector<std::string>& arguments, const std::vector<OptionRow>& table,
                  ParsedCommandLine& parsed, std::string& problem);

// "NAME needs WHAT": what to say of a value the program cannot use.
std::string optionNeeds(const GivenOption& option);

// The long or short name of the table nearest to `typed`: the one name that is a single
// edit away (a character added, dropped, changed, or two neighbours swapped), or "" when
// none or several are. One-letter options are never suggested, nor suggested for: every
// letter is one edit from every other.
std::string nearestOption(const std::string& typed, const std::vector<OptionRow>& table);
