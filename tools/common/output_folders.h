// The folders a program writes into: -o DIR, and under -r its subfolders.
#pragma once

#include <string>

class CommandOutput;

// Makes `folder` and its missing parents, as "mkdir -p" does. Empty when the folder is
// there; otherwise the text of the line that says why not, "cannot create DIR: REASON", with
// the system's reason, or on Windows that it would drop the space or dot at the end of a
// name, which would make the run write elsewhere than it was told (-o "fresh " into "fresh").
// Without `make`, for a run that writes nothing, the folder is only looked at: a folder
// that is missing would be made, and anything else in its place says why it cannot be.
std::string prepareOutputFolder(const std::string& folder, const CommandOutput& output,
                                bool make = true);
