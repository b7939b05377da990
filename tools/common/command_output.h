// CommandOutput: the voice of a program, the same in every one. Lines for people go to
// standard error, each as
//
//   PROGRAM: TEXT
//   PROGRAM: FILE: TEXT
//
// and the paths of the files a program writes go to standard output, one a line, as soon as
// each is in place, for scripts to take. Every text of the system that a line shows (a name,
// a path, a message) is shown by shownText(): control characters escaped, so that no name can
// send the terminal commands, and on a UTF-8 terminal 8-bit text the way the window shows
// it; paths also with the platform's own separators. On a terminal a long run shows one line
// of progress, which the other lines pass.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

class CommandOutput {
  public:
    CommandOutput(const char* program, std::FILE* out, std::FILE* err, bool utf8Terminal);
    CommandOutput(const CommandOutput&) = delete;
    CommandOutput& operator=(const CommandOutput&) = delete;
    // Clears the progress line, should a run end without endProgress().
    ~CommandOutput();

    const char* program() const { return name; }
    std::FILE* standardOutput() const { return out; }
    std::FILE* standardError() const { return err; }
    bool utf8() const { return utf8Terminal; }

    // -q: no written paths, no progress, and no closing lines (those the program leaves out
    // when quiet() says so).
    void beQuiet() { silent = true; }
    bool quiet() const { return silent; }

    // A text of the system, ready for a line (shownText).
    std::string shown(const std::string& text) const;
    // A path, with the platform's separators.
    std::string shownPath(const std::string& path) const;
    // An input of a program that reads standard input for "-" (mdl2dff), as its lines name it:
    // its path, or "standard input" for "-". The other programs take "-" for a file's name and
    // name it by shownPath().
    std::string shownInput(const std::string& path) const;

    // "PROGRAM: TEXT" on standard error; TEXT as given (already shown).
    void say(const std::string& text);
    // "PROGRAM: FILE: TEXT" on standard error; FILE and TEXT as given (already shown).
    void about(const std::string& file, const std::string& text);
    // "PROGRAM: FILE: MESSAGE (CAUSE)" of the failure being handled (currentFailure()), with
    // `emptyMessage` for a message without text. Call it inside a catch block.
    void failed(const std::string& file, const char* emptyMessage);

    // The path of a file now in place, on standard output, unless quiet: the bytes the file
    // system took (separators aside), control characters escaped. Each line is handed on at
    // once, so that a reader of a pipe sees each file as soon as it is there.
    void written(const std::string& path);
    // Text of the program's own on standard output (a listing, a report), as given: already
    // shown, with its line ends. Handed on at once, like the paths.
    void print(const std::string& text);

    // Whether everything printed on standard output reached it; when not, says so (see
    // sayOutputFailed in command_line.h). `earlierError` is the errno of a write that failed
    // elsewhere, 0 for none.
    bool outputReached(int earlierError = 0);

    // Progress over `total` inputs, on a terminal: once the run has gone on for a second,
    // one line on standard error, "PROGRAM: [DONE/TOTAL] FILE", redrawn as the work goes on
    // and cleared at the end. Never when standard error is no terminal, or when quiet.
    void startProgress(size_t total);
    // `done` inputs are done, and `current` (already shown) is the one being worked on.
    void progress(size_t done, const std::string& current);
    // Clears the line for good.
    void endProgress();
    // Clears the line until the next line or progress() puts it back.
    void hideProgress();
    // The same before the program writes to standard output by itself (a report through a
    // stream of its own), when that shows on the terminal too.
    void beforeStandardOutput() {
        if (outOnTerminal) {
            hideProgress();
        }
    }

  private:
    void line(std::FILE* stream, const std::string& text);
    void drawProgress();

    const char* name;
    std::FILE* out;
    std::FILE* err;
    bool utf8Terminal;
    bool silent = false;
    int outError = 0;  // the first reason standard output refused a path

    // The progress line.
    bool showsProgress = false;  // a terminal, not quiet, started
    bool outOnTerminal = false;  // standard output shows on a terminal too
    size_t total = 0;
    size_t done = 0;
    std::string current;
    size_t drawnLength = 0;  // characters of the line on the terminal, 0 when none
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::time_point lastDrawn;
};
