// SystemFont: the system's sans-serif font, for the labels of contact sheets (label_font.h).
// On Linux the one fontconfig gives for "sans-serif", by its file; on Windows the font the
// system writes its messages in (Segoe UI since Windows Vista; a font of the language on
// other systems, often a collection), whose bytes GDI gives, as Windows has no call that
// names a font's file.
#pragma once

#include <string>
#include <vector>

struct SystemFont {
    // The font's file, or empty when `data` holds the bytes of the file.
    std::string file;
    std::vector<unsigned char> data;
    // The face within a collection of faces; -1 when unknown, and then it is the face of
    // `family`, or the first.
    long faceIndex = 0;
    std::string family;
};

// Finds the font; false when the system has none.
bool findSystemFont(SystemFont& font);
