// What every program says alike, exactly as the user reads it: about its arguments, and
// about its standard output. The messages of the libraries are in core/messages.h, those of
// each program beside it in the program's folder.
#pragma once

#include "core/messages.h"

namespace msg::common {

// Usage errors, each followed by the program's usage text.
inline constexpr MessageFormat kUnknownOption{"unknown option '%s'", 64};
inline constexpr MessageFormat kUnknownOptionNear{"unknown option '%s' (did you mean '%s'?)", 96};
inline constexpr MessageFormat kOptionNeeds{"%s needs %s", 128};
inline constexpr MessageFormat kOptionTakesNoValue{"%s takes no value", 64};
inline constexpr MessageFormat kNoInputFile{"no input file", 0};

// On Windows, where the shell leaves wildcards to the program.
inline constexpr MessageFormat kNoMatch{"no file matches this pattern", 0};

// The standard output, in "PROGRAM: standard output: failed to print text to file (REASON)".
inline constexpr char kStandardOutput[] = "standard output";
// A file argument of "-", in "PROGRAM: standard input: MESSAGE".
inline constexpr char kStandardInput[] = "standard input";

}  // namespace msg::common
