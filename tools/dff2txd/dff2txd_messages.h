// What dff2txd says, exactly as the user reads it. What every program says alike is in
// tools/common/common_messages.h, the messages of the libraries in core/messages.h and
// txd/txd_messages.h.
#pragma once

#include "core/messages.h"

namespace msg::dff2txd {

inline constexpr char kUsage[] =
    "usage: dff2txd [-o DIR] [-q] [-r] --textures DIR [--txd-platform d3d8|d3d9]\n"
    "               [--texture-format dxt|8888] FILE.dff|FOLDER...\n";

inline constexpr char kHelp[] =
    "usage: dff2txd [-o DIR] [-q] [-r] --textures DIR [--txd-platform d3d8|d3d9]\n"
    "               [--texture-format dxt|8888] FILE.dff|FOLDER...\n"
    "Writes the texture dictionary of each RenderWare model file, DIR/NAME.txd: the\n"
    "textures its materials name, each made of its picture in the texture folder\n"
    "(NAME.png, .tga, .bmp, .jpg or .jpeg, in any case), with its mipmaps. A FOLDER\n"
    "gives its *.dff files, in name order.\n"
    "\n"
    "  -o, --output DIR    write the .txd files into DIR (default: the current folder)\n"
    "  -q, --quiet         do not print the paths of the written files\n"
    "  -r, --recursive     also take the *.dff files below each FOLDER, each into the\n"
    "                      same subfolder of DIR\n"
    "  --textures DIR      the folder of the textures' pictures\n"
    "  --txd-platform P    d3d8 or d3d9 (default: the one of the model file's RenderWare\n"
    "                      version: d3d8 before 3.5, d3d9 from 3.5 on)\n"
    "  --texture-format F  dxt (DXT1, or DXT5 with alpha; the default) or 8888\n"
    "  -h, --help          show this help\n"
    "  --version           show the version\n"
    "\n"
    "Exit status: 0 when every file converted, 1 when any failed, 2 for bad arguments.\n";

}  // namespace msg::dff2txd
