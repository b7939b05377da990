// What dffrender says, exactly as the user reads it. What every program says alike is in
// tools/common/common_messages.h, the messages of the libraries in core/messages.h.
#pragma once

#include "core/messages.h"

namespace msg::dffrender {

inline constexpr char kUsage[] =
    "usage: dffrender FILE.dff -o OUT.png [-q] [OPTIONS]\n"
    "       dffrender [-r] FOLDER|FILE.dff... -o DIR [-q] [OPTIONS]\n"
    "       dffrender --sheet -o SHEET.png [--columns N] [-r] [-q] [OPTIONS]\n"
    "                 FILE.dff|FOLDER...\n";

inline constexpr char kHelp[] =
    "usage: dffrender FILE.dff -o OUT.png [-q] [OPTIONS]\n"
    "       dffrender [-r] FOLDER|FILE.dff... -o DIR [-q] [OPTIONS]\n"
    "       dffrender --sheet -o SHEET.png [--columns N] [-r] [-q] [OPTIONS]\n"
    "                 FILE.dff|FOLDER...\n"
    "Draws the clump of a RenderWare model file as a PNG picture, the files of a folder\n"
    "or several files as pictures DIR/NAME.png, or a contact sheet of many files: one\n"
    "picture per clump, in the order given, its file's name under it. A FOLDER gives its\n"
    "*.dff files, in name order.\n"
    "\n"
    "  -o, --output FILE    the PNG file to write; - is standard output; the folder of\n"
    "                       the pictures of a FOLDER or several files\n"
    "  -q, --quiet          do not print the paths of the written pictures, nor the\n"
    "                       progress of a long run\n"
    "  -r, --recursive      also draw the *.dff files below each FOLDER, each into the\n"
    "                       same subfolder of DIR\n"
    "  --size N             pictures of N x N pixels, 16 to 4096\n"
    "                       (default: 512, and 256 on a sheet)\n"
    "  --view VIEW          front, back, left, right, top or iso (default: iso)\n"
    "  --wire               draw the edges of the triangles over the surfaces\n"
    "  --bones              draw the frame hierarchy over the model\n"
    "  --z-up               the model is stored with +Z up: turn it upright\n"
    "  --background COLOUR  RRGGBB in hex, or transparent (default: DDE1E6)\n"
    "  --textures DIR       draw the materials with the pictures of their textures in\n"
    "                       DIR (NAME.png, .tga, .bmp, .jpg, .jpeg, any case)\n"
    "  --txd FILE           draw them with the textures of the dictionary FILE.txd\n"
    "  --sheet              draw a contact sheet of every FILE\n"
    "  --columns N          pictures in a row of the sheet (default: as many as make\n"
    "                       it square); a row is at most 16384 pixels wide\n"
    "  -h, --help           show this help\n"
    "  --version            show the version\n"
    "\n"
    "A file that does not read, or whose picture cannot be drawn, is reported as\n"
    "\"dffrender: FILE: MESSAGE\"; on a sheet it gets a tile with the message, and the\n"
    "other files follow. Exit status: 0 when every picture was drawn and written, 1\n"
    "when any failed, 2 for bad arguments.\n";

// What the values of the options must be, in "--size needs a number of pixels ...".
inline constexpr char kNeedsFile[] = "a file";
inline constexpr char kNeedsSize[] = "a number of pixels from 16 to 4096";
// Continues a sentence begun by the option's name, hence no capital and no full stop.
inline constexpr char kNeedsView[] = "one of front, back, left, right, top, iso";
inline constexpr char kNeedsBackground[] = "RRGGBB or transparent";
// No upper bound is named because it depends on --size: a row of 16384 pixels has room for at most
// 4 pictures of 4096 pixels but 1024 of 16. kRowTooWide tells the user the bound for the size in
// use.
inline constexpr char kNeedsColumns[] = "a number of pictures from 1 up";

inline constexpr MessageFormat kNoOutputFile{"no output file: -o OUT.png", 0};
// The pictures of several files go into a folder; one picture of them all is a sheet.
inline constexpr MessageFormat kOutputIsAPicture{
    "-o names a folder for the pictures of several files; --sheet draws them on one", 0};
inline constexpr MessageFormat kColumnsWithoutSheet{"--columns is for --sheet", 0};
inline constexpr MessageFormat kRowTooWide{
    "a sheet row of %u pictures of %u pixels is wider than %u pixels; at most %u fit", 128};
inline constexpr MessageFormat kNoFont{"warning: no font found: the sheet has no labels", 0};

}  // namespace msg::dffrender
