// What is wrong in a texture dictionary as read, or known to trip its readers: what
// `dffinfo --check` finds in a .txd beyond what its section walk finds in the headers.
//
// Errors are what engines cannot draw or read past: a texture native that does not read, a
// count that disagrees with the textures held, a name that fills its field without a
// terminator, a level whose size is not what its pixels take in its format, pixels of no
// format Direct3D knows, no level or more levels than a chain can have. Warnings are what
// is legal but known to go wrong: a mipmap chain that stops before 1 x 1, a mipmap flag
// that disagrees with the levels, sides that are not powers of two, a device id of another
// platform, a texture of another platform, two names that engines cannot tell apart, an
// empty name, bytes in a Struct beyond what its counts read. The texts are in
// txd/txd_messages.h.
#pragma once

#include <vector>

#include "rw/finding.h"
#include "txd/texture_dictionary_section.h"

// The dictionary as read, by its sizes at least (levels need not hold their bytes).
void checkDictionary(const RwTextureDictionarySection& dictionary,
                     std::vector<RwFinding>& findings);
