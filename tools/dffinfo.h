// dffinfo: prints what RenderWare model files (.dff) hold, for people and for scripts.
//
//   dffinfo [--json] FILE.dff...
//
// Each file is read through the section readers and reported in turn (dffinfo_print.h); a
// file that does not read is reported on standard error as "dffinfo: FILE: MESSAGE" and the
// others go on. Exit status: 0 when every file read, 1 when some did not, 2 for a usage error.
#pragma once

#include <ostream>

// The whole program, with its output streams given: main() only passes its own.
int runDffInfo(int argc, const char* const argv[], std::ostream& out, std::ostream& err);
