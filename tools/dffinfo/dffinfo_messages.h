// What dffinfo says, exactly as the user reads it (its findings are in dffinfo_check.cpp).
// What every program says alike is in tools/common/common_messages.h, the messages of the
// libraries in core/messages.h.
#pragma once

#include "core/messages.h"

namespace msg::dffinfo {

inline constexpr char kUsage[] = "usage: dffinfo [--json] [--check] FILE.dff...\n";

inline constexpr char kHelp[] =
    "usage: dffinfo [--json] [--check] FILE.dff...\n"
    "\n"
    "Reads each RenderWare model file and prints what it holds: the tree of its\n"
    "sections with their ids, content sizes and offsets, then the clump's frames,\n"
    "geometries with their materials, bin mesh and skin, atomics and lights.\n"
    "\n"
    "  --json     print a JSON array with one object per file instead\n"
    "  --check    print, instead of the report, one line for each thing in the\n"
    "             file that is wrong in the model (\"error\") or legal but known\n"
    "             to trip readers (\"warning\"); with --json, each object lists\n"
    "             them too\n"
    "  -h, --help print this text\n"
    "  --version  print the version\n"
    "\n"
    "A file that does not read is reported on standard error as\n"
    "\"dffinfo: FILE: MESSAGE\", and the other files are still read. Its section\n"
    "tree is printed all the same, as far as the bytes go. With --check, these lines\n"
    "and the findings read \"dffinfo: FILE: error: MESSAGE\" or \"... warning: ...\",\n"
    "on standard error.\n"
    "\n"
    "Names are shown byte for byte. In the text report, bytes outside printable\n"
    "ASCII appear as \\xNN; in JSON each byte is the character of the same number\n"
    "(U+0000 to U+00FF), so encoding a name as Latin-1 gives its bytes back.\n"
    "\n"
    "Exit status: 0 when every file read (with --check: and had no error), 1 when\n"
    "some did not, 2 for a usage error.\n";

inline constexpr MessageFormat kNotRenderWare{
    "not a RenderWare stream: the first section is of type 0x%X", 80};
// Before the text of a line of --check.
inline constexpr char kError[] = "error: ";
inline constexpr char kWarning[] = "warning: ";

}  // namespace msg::dffinfo
