// Icons by resource name, the way the program's windows ask for them.
//
// On Windows an icon is the executable's own ICON resource of that name. Other platforms
// have no icon resources, so the images are compiled into the program under the same
// names; the windows ask for "aaaa" alike everywhere.
#pragma once

#include <wx/icon.h>

// The icon called `name` at its default size. An icon the program does not have gives an
// icon that is not IsOk(), which SetIcon() treats as "no icon".
wxIcon loadIconResource(const char* name);
