// dffinfo [--json] [--check] [-r] FILE.dff|FOLDER...: see dffinfo.h.
#include "tools/common/command_line.h"
#include "tools/dffinfo/dffinfo.h"

int main(int argc, char** argv) {
    return runCommand("dffinfo", argc, argv, runDffinfo);
}
