// dff2gltf FILE.dff|FOLDER... [-o DIR] [-r] [--separate] [--textures DIR] [--z-up]: see
// dff2gltf_command.h.
#include "tools/common/command_line.h"
#include "tools/dff2gltf/dff2gltf_command.h"

int main(int argc, char** argv) {
    return runCommand("dff2gltf", argc, argv, runDff2gltf);
}
