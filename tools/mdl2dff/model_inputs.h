// The model files of a run: the files named on the command line, the *.mdl files of the
// folders named there (with -r, of their subfolders too), and on Windows the matches of the
// wildcards, which its shell leaves to the program.
//
// A folder's files come in name order, the extension in any case (*.mdl, *.MDL); under -r a
// subfolder comes at its place in that order, and its files go to the same subfolder of the
// output folder. Links to folders are not followed there (a tree with links can loop), and
// entries that are neither files nor folders (FIFOs, devices, sockets) are skipped with a
// warning. A file named on the command line is taken as it is, whatever it is.
#pragma once

#include <functional>
#include <string>
#include <vector>

struct ModelInput {
    std::string path;       // "-" for standard input
    std::string subfolder;  // of the output folder, "" for the folder itself
    // When not empty, the input is a failure already: what went wrong with it (a pattern
    // that matches nothing, a folder that cannot be read), with its cause.
    std::string problem;
};

// Collects the inputs of `operands` in order. `warn` is told what was skipped, and of a
// folder that holds no model file: the path concerned and the text of the warning.
std::vector<ModelInput> collectModelInputs(
    const std::vector<std::string>& operands, bool recursive,
    const std::function<void(const std::string& path, const std::string& text)>& warn);

// Whether a name ends in ".mdl", in any case.
bool hasModelExtension(const std::string& name);
