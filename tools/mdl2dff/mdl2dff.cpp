// mdl2dff [-o DIR] [-q] [-r] [--ignore-checksum] [--preview] FILE.mdl|FOLDER...: see
// mdl2dff_command.h.
#include "tools/common/command_line.h"
#include "tools/mdl2dff/mdl2dff_command.h"

int main(int argc, char** argv) {
    return runCommand("mdl2dff", argc, argv, runMdl2dff);
}
