// The input files of a run, for every program: the files named on the command line, the
// files of its extension (*.mdl, *.dff) in the folders named there (with -r, in their
// subfolders too), and on Windows the matches of the wildcards, which its shell leaves to
// the program.
//
// A folder's files come in name order, the extension in any case (*.dff, *.DFF); under -r
// those of its subfolders follow, subfolder after subfolder in name order, and go to the same
// subfolder of the output folder. Links to folders are not followed there (a tree with links can
// loop), and entries that are neither files nor folders (FIFOs, devices, sockets) are skipped with
// a warning, as are entries that cannot be looked at (a path too long for the system): a warning
// names their folder, with the system's reason, and those of the extension fail with it. A file
// named on the command line is taken as it is, whatever it is.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "stream/run_inputs.h"

class CommandOutput;

struct InputFile {
    std::string path;       // "-" for standard input
    std::string subfolder;  // of the output folder, "" for the folder itself
    // When not empty, the input is a failure already: what went wrong with it (a pattern
    // that matches nothing, a folder that cannot be read), with its cause.
    std::string problem;
};

// The files a program takes from folders, and the words its warnings use of them.
struct InputKind {
    const char* extension;  // ".mdl"
    const char* verb;       // what -r does with them: "converts"
    // The extension of a second kind of file that the program reads alike (dffinfo's
    // ".txd"), or null. A folder gives both kinds together, in name order.
    const char* alsoExtension = nullptr;
};

using InputWarning = std::function<void(const std::string& path, const std::string& text)>;

// Collects the inputs of `operands` in order. `warn` is told what was skipped, and of a
// folder that holds no file of the kind: the path concerned and the text of the warning.
std::vector<InputFile> collectInputFiles(const std::vector<std::string>& operands,
                                         const InputKind& kind, bool recursive,
                                         const InputWarning& warn);

// Holds every input that is a file (not standard input, not a failure already) in `run`, so
// that no output of the run takes the place of one of them (stream/run_inputs.h).
void holdRunInputs(RsRunInputs& run, const std::vector<InputFile>& inputs);

// The inputs of a program's run: collected (collectInputFiles) with what is skipped said
// through `output` as "PROGRAM: PATH: warning: ...", and held (holdRunInputs) while the
// object lives, so that no output of the run takes the place of one of them.
class RunInputFiles {
  public:
    RunInputFiles(const std::vector<std::string>& operands, const InputKind& kind, bool recursive,
                  CommandOutput& output);

    const std::vector<InputFile>& files() const { return inputs; }

  private:
    std::vector<InputFile> inputs;
    RsRunInputs held;
};

// The output folder of an input: `folder`, or its subfolder of the input's, with the
// platform's separators.
std::string outputFolderOf(const std::string& folder, const InputFile& input);
