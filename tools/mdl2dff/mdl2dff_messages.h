// What mdl2dff says, exactly as the user reads it. What every program says alike is in
// tools/common/common_messages.h, the messages of the libraries in core/messages.h.
#pragma once

#include "core/messages.h"

namespace msg::mdl2dff {

inline constexpr char kUsage[] =
    "usage: mdl2dff [-o DIR] [-q] [--ignore-checksum] [--preview] FILE.mdl...\n";

inline constexpr char kHelp[] =
    "usage: mdl2dff [-o DIR] [-q] [--ignore-checksum] [--preview] FILE.mdl...\n"
    "Converts every model of each Quelvor model file into DIR/NAME.dff.\n"
    "A FILE of - is standard input.\n"
    "\n"
    "  -o, --output DIR   write the .dff files into DIR (default: the current folder)\n"
    "  -q, --quiet        do not print the paths of the written files\n"
    "  --ignore-checksum  convert compressed files whose checksum says they are damaged\n"
    "  --preview          also write a picture of each model, DIR/NAME.png\n"
    "  -h, --help         show this help\n"
    "  --version          show the version\n"
    "\n"
    "Exit status: 0 when every file converted, 1 when any failed, 2 for bad arguments.\n";

// What the values of the options must be, in "-o needs a folder".
inline constexpr char kNeedsFolder[] = "a folder";

inline constexpr MessageFormat kNoPreview{
    "--preview is not available: this mdl2dff was built without pictures", 0};
inline constexpr MessageFormat kCannotCreateFolder{"cannot create %s: %s", 256};
// A failure without a message of its own gets the window's caption.
inline constexpr MessageFormat kExtractionFailed{"extraction failed", 0};

}  // namespace msg::mdl2dff
