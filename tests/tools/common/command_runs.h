// Runs of the command-line programs in the tests: what a C stream took, and how a program
// run through the shell ended.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Everything written to a C stream, read back when the run is over.
class CapturedStream {
  public:
    CapturedStream();
    ~CapturedStream();
    CapturedStream(const CapturedStream&) = delete;
    CapturedStream& operator=(const CapturedStream&) = delete;
    std::FILE* stream() const { return file; }
    std::string text() const;

  private:
    std::FILE* file;
};

// How a command ended and what it said.
struct CommandOutcome {
    int status;  // the exit status, or 128 + the signal that ended it
    std::string out;
    std::string err;
};

// The command function of a program that writes to C streams (runMdl2dff, runDffrender).
using ProgramFunction = int (*)(const std::vector<std::string>& arguments, std::FILE* out,
                                std::FILE* err, bool utf8Terminal);

// Calls `program` with these arguments, what it writes to either stream captured.
CommandOutcome runCaptured(ProgramFunction program, const std::vector<std::string>& arguments,
                           bool utf8Terminal = true);

// Runs a shell script in `folder`, with the environment of the test; what the script does
// not redirect itself is captured.
CommandOutcome runScript(const std::string& folder, const std::string& script);
