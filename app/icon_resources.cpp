#include "app/icon_resources.h"

#ifndef __WXMSW__
#include <cstring>
#endif

#ifdef __WXMSW__

wxIcon loadIconResource(const char* name) {
    return wxIcon(name, wxBITMAP_TYPE_ICO_RESOURCE);
}

#else

namespace {

#include "app/vorlen_icon.xpm"

struct EmbeddedIcon {
    const char* name;
    const char* const* xpm;
};

// The names are those of the Windows resource script, so both builds ask alike.
constexpr EmbeddedIcon kEmbeddedIcons[] = {
    {"aaaa", vorlen_icon_xpm},
};

}  // namespace

wxIcon loadIconResource(const char* name) {
    for (const EmbeddedIcon& icon : kEmbeddedIcons) {
        if (std::strcmp(icon.name, name) == 0) {
            return wxIcon(icon.xpm);
        }
    }
    return wxIcon();
}

#endif
