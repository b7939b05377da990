// dff2txd: the texture dictionaries of RenderWare model files, ours or another writer's.
//
//   dff2txd [-o DIR] [-q] [-r] --textures DIR [--txd-platform d3d8|d3d9]
//           [--texture-format dxt|8888] FILE.dff|FOLDER...
//
// Its options are read by the programs' one parser (tools/common/options.h), the texture
// options as mdl2dff reads them (tools/common/texture_options.h).
//
// A FOLDER gives its *.dff files, and with -r those of its subfolders, each into the same
// subfolder of DIR, as mdl2dff takes its inputs (tools/common/input_files.h). Each FILE's
// (first) clump gives DIR/NAME.txd (DIR defaults to the current folder, and is made when
// missing): the textures its materials name, as txd/dictionary_builder.h makes
// them, stamped with the RenderWare version of the model file, whose platform it also takes
// unless --txd-platform says otherwise. The files wait in one batch and are put in place
// whole or not at all (stream/replacing_file_batch.h). Each written path goes to standard
// output unless -q is given; what was left out of a dictionary is said as "dff2txd: FILE:
// warning: ...", a file that does not read as "dff2txd: FILE: MESSAGE (CAUSE)", and no
// dictionary is written for it. A file that replaces what another input wrote is told.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tools/common/command_line.h"

// Exit statuses.
inline constexpr int kDff2txdSuccess = kCommandSuccess;        // every file converted
inline constexpr int kDff2txdFailure = kCommandFailure;        // some file failed
inline constexpr int kDff2txdUsageError = kCommandUsageError;  // bad arguments

// Runs the command with its arguments (without the program name), as mdl2dff does.
int runDff2txd(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err,
               bool utf8Terminal);
