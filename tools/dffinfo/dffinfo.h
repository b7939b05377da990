// dffinfo: prints what RenderWare model files (.dff) hold, for people and for scripts, and
// checks them for what would trip a reader.
//
//   dffinfo [--json] [--check] [-r] FILE.dff|FOLDER...
//
// Each file is read through the section readers and reported in turn (dffinfo_report.h); a
// file that does not read is reported on standard error as "dffinfo: FILE: MESSAGE" and the
// others go on. With --check, the findings (rw/clump_check.h) go to standard error as
// "dffinfo: FILE: error: ..." or "... warning: ...", and the text report is left out.
// Exit status: 0 when every file read (and, with --check, had no error), 1 when some did not,
// 2 for a usage error.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Runs the command with its arguments (without the program name), as mdl2dff does; names are
// shown byte for byte whatever the terminal.
int runDffinfo(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err,
               bool utf8Terminal);
