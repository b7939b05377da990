#include "app/display_text.h"

#include <wx/strconv.h>

#include "core/eight_bit_text.h"

#ifdef __WXMSW__

// Paths are UTF-8 here, as the file layer widens them, and a message holds such paths;
// the system's own texts that are not UTF-8 are Windows-1252.
wxString displayText(const char* text) {
    if (text == nullptr || *text == '\0') {
        return wxString();
    }
    return wxString::FromUTF8(displayableUtf8(text));
}

std::string fileSystemPath(const wxString& path) {
    return path.utf8_string();
}

#else

wxString displayText(const char* text) {
    if (text == nullptr || *text == '\0') {
        return wxString();
    }
    wxString shown(text, *wxConvCurrent);
    if (!shown.empty()) {
        return shown;
    }
    return wxString::FromUTF8(displayableUtf8(text));
}

std::string fileSystemPath(const wxString& path) {
    if (path.empty()) {
        return std::string();
    }
    const wxCharBuffer converted = path.fn_str();
    if (converted.data() != nullptr && converted.length() != 0) {
        return std::string(converted.data(), converted.length());
    }
    return path.utf8_string();
}

#endif
