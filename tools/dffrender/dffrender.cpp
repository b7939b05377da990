// dffrender FILE.dff -o OUT.png ... | FOLDER -o DIR | --sheet -o SHEET.png FILE.dff...: see
// dffrender_command.h.
#include "tools/common/command_line.h"
#include "tools/dffrender/dffrender_command.h"

int main(int argc, char** argv) {
    return runCommand("dffrender", argc, argv, runDffrender);
}
