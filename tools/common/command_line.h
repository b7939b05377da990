// What the command-line programs share around their own work: what they need of the
// platform (their arguments, the terminal), the start and end of the process, how texts
// reach the terminal, how a failure is told, and whether standard output took what was
// printed.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tools/common/command_output.h"
#include "tools/common/options.h"

// The exit statuses of every program.
inline constexpr int kCommandSuccess = 0;     // everything done
inline constexpr int kCommandFailure = 1;     // something failed, and said so
inline constexpr int kCommandUsageError = 2;  // the arguments make no command

// The arguments after the program's name. On Windows they come from the wide command line,
// in UTF-8: the narrow argv holds only what the ANSI code page can, and a path with other
// characters would arrive with question marks in it. Elsewhere they are argv as it is.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// Sets up the terminal for the program's output and tells whether it shows UTF-8. On
// Windows it always does: a console is written to in UTF-16 (console_text.h), and files and
// pipes get UTF-8; elsewhere the locale's character set says.
bool prepareTerminal();

// The work of a program: its arguments (without the program name), its output streams, and
// whether messages should be shown as UTF-8 (see shownText). Returns the exit status.
using CommandRun = int (*)(const std::vector<std::string>& arguments, std::FILE* out,
                           std::FILE* err, bool utf8Terminal);

// The whole of main(): prepares the terminal, keeps a file size limit (ulimit -f) from
// ending the process in the middle of a write, which would leave its temporary file behind
// (ignored, the write fails and is cleaned up), runs the program with its arguments, and
// closes standard output, whose last lines are only known to have arrived then. A close that
// fails is said as "PROGRAM: standard output: failed to print text to file (REASON)", unless
// an earlier write failed (which the run has said), and turns success into kCommandFailure;
// a failure or usage error keeps its status.
int runCommand(const char* program, int argc, char** argv, CommandRun run);

// What a program is to its user: its name, its options and the texts that explain them.
struct ProgramDescription {
    const char* name;
    const char* usage;  // the synopsis shown after a usage error
    const char* help;   // the whole --help text
    // The program's own options; -h/--help, --version and -q/--quiet are every program's.
    std::vector<OptionRow> options;
};

// The ids of the options that every program has; a program's own are 0 and up.
inline constexpr int kHelpOption = -1;
inline constexpr int kVersionOption = -2;
inline constexpr int kQuietOption = -3;

// Reads the command line of `program`. Returns true with `parsed` filled when there is work
// to do: at least one operand (file), the options read. Returns false with the exit status in
// `status` when the program is done: after "PROGRAM: PROBLEM" and the usage text on `err`
// (kCommandUsageError), or after --help or --version on `out`, which win over everything but
// a usage error.
bool readCommandLine(const ProgramDescription& program, const std::vector<std::string>& arguments,
                     std::FILE* out, std::FILE* err, ParsedCommandLine& parsed, int& status);

// The start of every program: reads its command line (readCommandLine) and hands what was
// read to `take`, which takes the program's options and returns false, with the problem, for
// options that make no command, a usage error. Returns true when there is work to do; false
// with the exit status in `status` when the program is done.
// -q or --quiet, every program's, makes `output` quiet.
using OptionTaker = std::function<bool(const ParsedCommandLine& parsed, std::string& problem)>;
bool startCommand(const ProgramDescription& program, const std::vector<std::string>& arguments,
                  CommandOutput& output, const OptionTaker& take, int& status);

// A program's run, whole: its command line read into its options by `take` (startCommand),
// then its `work` with them, which says everything through `output` and returns the exit
// status.
template <typename Options>
int runProgram(const ProgramDescription& program, const std::vector<std::string>& arguments,
               std::FILE* out, std::FILE* err, bool utf8Terminal,
               bool (*take)(const ParsedCommandLine& parsed, Options& options,
                            std::string& problem),
               int (*work)(const Options& options, CommandOutput& output));

// Says "PROGRAM: PROBLEM" and the usage text on `err`; returns kCommandUsageError.
int usageError(const ProgramDescription& program, const std::string& problem, std::FILE* err);

// A text of the system (a message, a name, a path: 8-bit bytes) ready for a terminal: on a
// UTF-8 terminal shown the way the window shows it (UTF-8 as it stands, anything else read
// as Windows-1252), otherwise its bytes as they are; either way with every control character
// escaped, so that no name can send the terminal commands.
std::string shownText(const char* text, bool utf8Terminal);

// The failure being handled, for the end of a "PROGRAM: FILE: " line: "MESSAGE (CAUSE)" of an
// RsFailure, "MESSAGE" of any other RsString (`emptyMessage` when it has no text), "out of
// memory", or "unexpected error" for anything else. Call it inside a catch block.
std::string currentFailure(bool utf8Terminal, const char* emptyMessage);

// Closes standard output, whose last lines are only known to have arrived then: 0 when it
// closed, else the system's reason (an errno value).
int closeStandardOutput();

// "PROGRAM: standard output: failed to print text to file (REASON)" on `err`, REASON the
// system's text for the errno value `reason`; without it for a reason of 0 (none known).
void sayOutputFailed(const char* program, std::FILE* err, int reason);

// Whether everything printed on `out` has reached it; when not, says so on `err` (see
// sayOutputFailed). `earlierError` is the errno of an earlier flush that failed, 0 for none:
// its reason is the one given.
bool outputReached(const char* program, std::FILE* out, std::FILE* err, int earlierError = 0);

// "PROGRAM VERSION\n", for --version.
std::string versionLine(const char* program);

template <typename Options>
int runProgram(const ProgramDescription& program, const std::vector<std::string>& arguments,
               std::FILE* out, std::FILE* err, bool utf8Terminal,
               bool (*take)(const ParsedCommandLine& parsed, Options& options,
                            std::string& problem),
               int (*work)(const Options& options, CommandOutput& output)) {
    CommandOutput output(program.name, out, err, utf8Terminal);
    Options options;
    int status = kCommandSuccess;
    if (!startCommand(
            program, arguments, output,
            [&](const ParsedCommandLine& parsed, std::string& problem) {
                return take(parsed, options, problem);
            },
            status)) {
        return status;
    }
    return work(options, output);
}
