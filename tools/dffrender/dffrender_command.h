// dffrender: pictures of RenderWare model files, for checking conversions, finding a model
// among many, and thumbnails.
//
//   dffrender FILE.dff -o OUT.png [--size N] [--view VIEW] [--wire] [--bones] [--z-up]
//             [--background RRGGBB|transparent]
//   dffrender [-r] FOLDER|FILE.dff... -o DIR [the same options]
//   dffrender --sheet -o SHEET.png [--columns N] [-r] [the same options] FILE.dff|FOLDER...
//
// The first form draws the file's (first) clump; the second draws the first clump of each
// file as DIR/NAME.png, the tree of the folders mirrored below DIR, warning when a file's
// picture replaces that of an earlier one; the third draws a contact sheet of one tile per
// clump of each file, in the order given, the file's name under each. A FOLDER gives its
// *.dff files in name order, with -r those of its subfolders (tools/common/input_files.h). Pictures are
// drawn by render/clump_renderer.h and written the safe way of every output file.
//
// A file that does not read, or whose picture cannot be drawn, is said on standard error as
// "dffrender: FILE: MESSAGE (CAUSE)"; on a sheet it gets a tile with its message instead and
// the other files follow. Nothing goes to standard output but --help and --version.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tools/common/command_line.h"

// Exit statuses.
inline constexpr int kDffrenderSuccess = kCommandSuccess;        // every picture written
inline constexpr int kDffrenderFailure = kCommandFailure;        // some file or picture failed
inline constexpr int kDffrenderUsageError = kCommandUsageError;  // bad arguments

// Runs the command with its arguments (without the program name), as mdl2dff does.
int runDffrender(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err,
                 bool utf8Terminal);
