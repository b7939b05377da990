// mdl2dff: the command-line converter, for batch work and scripts.
//
//   mdl2dff [-o DIR] [-q] [--ignore-checksum] [--preview] [--gltf] FILE.mdl...
//
// Converts each file in turn with the same run as the window's "extract" button, writing
// DIR/NAME.dff (DIR defaults to the current folder, and is made when missing); a FILE of
// "-" is standard input. With --preview, each NAME.dff gets its picture, DIR/NAME.png, as
// dffrender draws it by default (pictures/model_preview.h); with --gltf, its glTF 2.0 file
// DIR/NAME.glb, made from the clump just written (gltf/gltf_file.h). Each written path goes
// to standard output unless -q is given; a file that fails prints "mdl2dff: FILE: MESSAGE (CAUSE)" on
// standard error, with the cause when one is known, and the run goes on with the next file.
// Models that replace each other's file get a warning. A standard output that refuses the
// paths fails the command.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Exit statuses.
inline constexpr int kMdl2dffSuccess = 0;     // every file converted
inline constexpr int kMdl2dffFailure = 1;     // some file failed
inline constexpr int kMdl2dffUsageError = 2;  // bad arguments

// Runs the command with its arguments (without the program name). `utf8Terminal` says
// whether messages should be shown as UTF-8: the 8-bit messages are then converted the way
// the window shows them; otherwise their bytes go out unchanged.
int runMdl2dff(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err,
               bool utf8Terminal);
