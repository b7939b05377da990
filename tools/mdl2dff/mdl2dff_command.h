// mdl2dff: the command-line converter, for batch work and scripts.
//
//   mdl2dff [-o DIR] [-q] [-r] [--ignore-checksum] [--preview] [--gltf] FILE.mdl|FOLDER...
//
// Converts each file in turn with the same run as the window's "extract" button, writing
// DIR/NAME.dff (DIR defaults to the current folder, and is made when missing); a FILE of
// "-" is standard input. A FOLDER gives its *.mdl files in name order, and with -r those of
// its subfolders too, each into the same subfolder of DIR (tools/common/input_files.h); on
// Windows the program matches the wildcards of its arguments itself. With --preview, each
// NAME.dff gets its picture, DIR/NAME.png, as dffrender draws it by default
// (pictures/model_preview.h), drawn by the picture module that only such a run loads
// (preview_loader.h); with --gltf, its glTF 2.0 file DIR/NAME.glb, made from the clump just
// written (gltf/gltf_file.h). Each written path goes to standard output unless -q is given;
// a file that fails prints "mdl2dff: FILE: MESSAGE (CAUSE)" on standard error, with the
// cause when one is known, and the run goes on with the next file. Models that replace each
// other's file get a warning, within a file and across the files of the run, and unless -q
// the run ends with "mdl2dff: 51 files, 123 models written, 2 files failed" on standard
// error. A standard output that refuses the paths fails the command.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tools/common/command_line.h"

// Exit statuses.
inline constexpr int kMdl2dffSuccess = kCommandSuccess;        // every file converted
inline constexpr int kMdl2dffFailure = kCommandFailure;        // some file failed
inline constexpr int kMdl2dffUsageError = kCommandUsageError;  // bad arguments

// Runs the command with its arguments (without the program name). `utf8Terminal` says
// whether messages should be shown as UTF-8: the 8-bit messages are then converted the way
// the window shows them; otherwise their bytes go out unchanged.
int runMdl2dff(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err,
               bool utf8Terminal);
