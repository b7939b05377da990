// Every line dffinfo says, exactly as the user reads it, with the first-guess buffer size of
// its formatted builder (core/messages.h explains both): its usage, and what it says about
// a file. What every program says alike is in tools/common/common_messages.h. The findings of
// --check are errors, what is wrong in the model, or warnings, what is legal in the stream
// but known to trip readers; their severity is given where they are made.
//
// A %s that stands before a verb is a count with its noun and verb, counted() in
// dffinfo_format.h: "1 triangle names", "2 triangles name"; signed numbers come as texts too.
// Offsets are in hex, as hex viewers show them and the section tree gives them.
#pragma once

#include "core/messages.h"

namespace dffmsg {

inline constexpr char kUsage[] =
    "usage: dffinfo [--json [--full]] [--check] [--textures] [-r] [-q]\n"
    "               FILE.dff|FILE.txd|FOLDER...\n";

inline constexpr char kHelp[] =
    "usage: dffinfo [--json [--full]] [--check] [--textures] [-r] [-q]\n"
    "               FILE.dff|FILE.txd|FOLDER...\n"
    "\n"
    "Reads each RenderWare model file and prints what it holds: the tree of its\n"
    "sections with their ids, names, content sizes, offsets (in hex) and library\n"
    "versions, then the clump's frames, geometries with their materials, bin mesh\n"
    "and skin, atomics and lights. A FOLDER gives its *.dff and *.txd files, in\n"
    "name order.\n"
    "Of a texture dictionary (.txd) it prints the tree, then each texture: its\n"
    "name, platform, format, size, levels and fields.\n"
    "\n"
    "  --json      print a JSON array with one object per file instead\n"
    "  --full      with --json, give each geometry's arrays too: positions,\n"
    "              normals, prelit colours, texture coordinates, triangles as\n"
    "              [vertex, vertex, vertex, material], bin mesh indices, and the\n"
    "              skin's bone indices, weights and inverse bone matrices\n"
    "  --check     print, instead of the report, one line for each thing in the\n"
    "              file that is wrong in the model (\"error\") or legal but known\n"
    "              to trip readers (\"warning\"), and at the end how many files\n"
    "              were checked with how many of each; with --json, each object\n"
    "              lists them instead\n"
    "  --textures  print, instead of the report, each texture and mask name that\n"
    "              the files use, once, sorted, with the files that use it (with\n"
    "              --json, as an array of {name, files}), then each texture that\n"
    "              the dictionaries among them hold\n"
    "  -r, --recursive\n"
    "              also read the *.dff and *.txd files below each FOLDER\n"
    "  -q, --quiet print neither the progress of a long run nor the line that\n"
    "              ends --check\n"
    "  -h, --help  print this text\n"
    "  --version   print the version\n"
    "\n"
    "A file that does not read is reported on standard error as\n"
    "\"dffinfo: FILE: MESSAGE (CAUSE)\", and the other files are still read. Its\n"
    "section tree is printed all the same, as far as the bytes go. With --check,\n"
    "these lines read \"dffinfo: FILE: error: MESSAGE\", and the findings, on\n"
    "standard output, \"dffinfo: FILE: error: ...\" or \"... warning: ...\"; the\n"
    "line at the end, \"dffinfo: 717 files checked: 0 errors, 3 warnings\", is on\n"
    "standard error.\n"
    "\n"
    "Names are shown byte for byte. In the text report, bytes outside printable\n"
    "ASCII appear as \\xNN; in JSON each byte is the character of the same number\n"
    "(U+0000 to U+00FF), so encoding a name as Latin-1 gives its bytes back.\n"
    "\n"
    "Exit status: 0 when every file read (with --check: and had no error), 1 when\n"
    "some did not, 2 for a usage error.\n";

// Options that do not go together.
inline constexpr MessageFormat kFullWithoutJson{"--full goes with --json", 0};
inline constexpr MessageFormat kFullWithTextures{"--full does not go with --textures", 0};

// The line that ends --check: "717 files", "0 errors", "3 warnings".
inline constexpr MessageFormat kChecked{"%s checked: %s, %s", 96};

// Before the text of a line of --check.
inline constexpr char kError[] = "error: ";
inline constexpr char kWarning[] = "warning: ";

}  // namespace dffmsg
