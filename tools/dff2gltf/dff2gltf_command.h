// dff2gltf: glTF 2.0 files of RenderWare model files, for Blender, engines and browsers.
//
//   dff2gltf [-o DIR] [-q] [-r] [--separate] [--textures DIR | --txd FILE] [--z-up]
//            FILE.dff|FOLDER...
//
// Its options are read by the programs' one parser (tools/common/options.h).
//
// Each FILE's (first) clump becomes DIR/NAME.glb (DIR defaults to the current folder, and is
// made when missing), or with --separate DIR/NAME.gltf and DIR/NAME.bin, written the safe
// way of every output file; gltf/clump_gltf.h says what the asset holds. A FOLDER gives its
// *.dff files, with -r those of its subfolders too, each into the same subfolder of DIR
// (tools/common/input_files.h); an input whose file replaces the one of an earlier input is
// warned about. The materials' textures come from the pictures of --textures DIR or the
// dictionary --txd FILE (txd/texture_pictures.h), listed or read once before the first file;
// a folder or dictionary that does not read fails the run. Each written path goes to
// standard output unless -q is given. What the asset holds otherwise than the file does is
// said as "dff2gltf: FILE: warning: ..."; a file that does not read, or that dffinfo --check
// finds an error in, as "dff2gltf: FILE: MESSAGE (CAUSE)", and no file is written for it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tools/common/command_line.h"

// Exit statuses.
inline constexpr int kDff2gltfSuccess = kCommandSuccess;        // every file converted
inline constexpr int kDff2gltfFailure = kCommandFailure;        // some file failed
inline constexpr int kDff2gltfUsageError = kCommandUsageError;  // bad arguments

// Runs the command with its arguments (without the program name), as mdl2dff does.
int runDff2gltf(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err,
                bool utf8Terminal);
