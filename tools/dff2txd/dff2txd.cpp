// dff2txd [-o DIR] [-q] [-r] --textures DIR [--txd-platform d3d8|d3d9]
//         [--texture-format dxt|8888] FILE.dff|FOLDER...: see dff2txd_command.h.
#include "tools/common/command_line.h"
#include "tools/dff2txd/dff2txd_command.h"

int main(int argc, char** argv) {
    return runCommand("dff2txd", argc, argv, runDff2txd);
}
