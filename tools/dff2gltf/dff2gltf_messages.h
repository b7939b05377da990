// What dff2gltf says, exactly as the user reads it. What every program says alike is in
// tools/common/common_messages.h, the messages of the libraries in core/messages.h.
#pragma once

#include "core/messages.h"

namespace msg::dff2gltf {

inline constexpr char kUsage[] =
    "usage: dff2gltf [-o DIR] [-q] [-r] [--separate] [--textures DIR | --txd FILE] [--z-up]\n"
    "                FILE.dff|FOLDER...\n";

inline constexpr char kHelp[] =
    "usage: dff2gltf [-o DIR] [-q] [-r] [--separate] [--textures DIR | --txd FILE] [--z-up]\n"
    "                FILE.dff|FOLDER...\n"
    "Writes the clump of each RenderWare model file as a glTF 2.0 file, DIR/NAME.glb.\n"
    "A FOLDER gives its *.dff files, in name order.\n"
    "\n"
    "  -o, --output DIR  write the files into DIR (default: the current folder)\n"
    "  -q, --quiet       do not print the paths of the written files\n"
    "  -r, --recursive   also convert the *.dff files below each FOLDER, each into\n"
    "                    the same subfolder of DIR\n"
    "  --separate        write NAME.gltf and NAME.bin instead of NAME.glb\n"
    "  --textures DIR    give the materials the pictures of their textures in DIR\n"
    "                    (NAME.png, .tga, .bmp, .jpg, .jpeg, any case)\n"
    "  --txd FILE        give them the textures of the dictionary FILE.txd\n"
    "  --z-up            turn a model stored with +Z up upright (glTF is +Y up)\n"
    "  -h, --help        show this help\n"
    "  --version         show the version\n"
    "\n"
    "Exit status: 0 when every file converted, 1 when any failed, 2 for bad arguments.\n";

// For a dictionary that does not read without a message of its own.
inline constexpr MessageFormat kNoDictionary{"the texture dictionary does not read", 0};

}  // namespace msg::dff2gltf
