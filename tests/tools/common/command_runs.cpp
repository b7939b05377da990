/*
 * Runs a command function on temporary C streams, or a shell script whose outputs go through two
 * files in its folder, and gives back the status with both outputs as strings.
 */
#include "tests/tools/common/command_runs.h"

#include <sys/wait.h>

#include <cstdlib>

#include "tests/support/test_support.h"

CapturedStream::CapturedStream() : file(std::tmpfile()) {}

CapturedStream::~CapturedStream() {
    std::fclose(file);
}

std::string CapturedStream::text() const {
    std::fflush(file);
    std::rewind(file);
    std::string all;
    for (int c; (c = std::fgetc(file)) != EOF;) {
        all += static_cast<char>(c);
    }
    return all;
}

CommandOutcome runCaptured(ProgramFunction program, const std::vector<std::string>& arguments,
                           bool utf8Terminal) {
    CapturedStream out;
    CapturedStream err;
    const int status = program(arguments, out.stream(), err.stream(), utf8Terminal);
    return {status, out.text(), err.text()};
}

CommandOutcome runScript(const std::string& folder, const std::string& script) {
    const std::string out = folder + "/script.out";
    const std::string err = folder + "/script.err";
    // The parentheses make both redirections cover the whole script rather than its last command
    // alone.
    const int raw = std::system(
        ("cd '" + folder + "' && (" + script + ") >'" + out + "' 2>'" + err + "'").c_str());
    const Bytes outBytes = readFile(out);
    const Bytes errBytes = readFile(err);
    std::remove(out.c_str());
    std::remove(err.c_str());
    // An exit with 2 gives 2; a shell ended by signal 9 gives 128 + 9 = 137.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw),
            std::string(outBytes.begin(), outBytes.end()),
            std::string(errBytes.begin(), errBytes.end())};
}
