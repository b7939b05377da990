#include "pictures/label_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The face of the system's font: the one it names, or in a collection the one of its family.
bool openFace(FT_Library library, const SystemFont& font, FT_Face& face) {
    const auto open = [&](long index) {
        if (!font.data.empty()) {
            return FT_New_Memory_Face(library, font.data.data(),
                                      static_cast<FT_Long>(font.data.size()), index, &face) == 0;
        }
        return FT_New_Face(library, font.file.c_str(), index, &face) == 0;
    };
    if (font.faceIndex >= 0) {
        return open(font.faceIndex);
    }
    for (long index = 0; open(index); ++index) {
        if (face->family_name != nullptr && font.family == face->family_name) {
            return true;
        }
        const bool last = index + 1 >= face->num_faces;
        FT_Done_Face(face);
        if (last) {
            break;
        }
    }
    return open(0);
}

// 26.6 fixed point to whole pixels, rounded up: a width never comes out short.
uint32_t pixelsOf(long units) {
    // 64 units give 1 pixel, 65 give 2; a negative sum gives 0.
    return static_cast<uint32_t>((std::max(0L, units) + 63) / 64);
}

// Coverage 0 returns `under` and 255 returns `over` exactly; the 127 rounds to nearest. 200 over
// 100 at coverage 128 gives 38427 / 255 = 150.
uint8_t blended(uint8_t under, uint8_t over, unsigned coverage) {
    return static_cast<uint8_t>((over * coverage + under * (255 - coverage) + 127) / 255);
}

}  // namespace

LabelFont::LabelFont(uint32_t pixelSize) {
    if (!findSystemFont(font) || FT_Init_FreeType(&library) != 0) {
        return;
    }
    if (!openFace(library, font, face)) {
        face = nullptr;
        return;
    }
    if (FT_Set_Pixel_Sizes(face, 0, pixelSize) != 0) {
        FT_Done_Face(face);
        face = nullptr;
        return;
    }
    lineSpacing = static_cast<uint32_t>((face->size->metrics.height + 63) / 64);
    ascender = static_cast<int32_t>((face->size->metrics.ascender + 63) / 64);
    ellipsis = FT_Get_Char_Index(face, U'\u2026') != 0 ? U"\u2026" : U"...";
}

LabelFont::~LabelFont() {
    // The face goes first: closing the library also frees its faces, and the handle would then
    // dangle.
    if (face != nullptr) {
        FT_Done_Face(face);
    }
    if (library != nullptr) {
        FT_Done_FreeType(library);
    }
}

bool LabelFont::loadGlyph(char32_t character, bool render) {
    const FT_UInt glyph = FT_Get_Char_Index(face, character);
    // Measuring and drawing share this hinting target, so that advances agree between the two.
    FT_Int32 flags = FT_LOAD_TARGET_LIGHT;
    if (render) {
        flags |= FT_LOAD_RENDER;
    }
    return FT_Load_Glyph(face, glyph, flags) == 0;
}

long LabelFont::advance(char32_t character) {
    auto known = advances.find(character);
    if (known != advances.end()) {
        return known->second;
    }
    // A glyph that fails to load counts as width 0, and that result is cached too.
    const long units = loadGlyph(character, false) ? face->glyph->advance.x : 0;
    advances.emplace(character, units);
    return units;
}

uint32_t LabelFont::width(const std::u32string& text) {
    if (!available()) {
        return 0;
    }
    long units = 0;
    for (char32_t c : text) {
        units += advance(c);
    }
    // Rounded once, after the sum: three advances of 416 units make 1248, or 20 pixels, where
    // rounding each would give 21.
    return pixelsOf(units);
}

std::u32string LabelFont::fitted(const std::u32string& text, uint32_t maxWidth) {
    if (width(text) <= maxWidth) {
        return text;
    }
    // Cuts from the middle, one more character each time, so both ends of the text survive. With 8
    // characters and 3 dropped, 5 are kept: the first 3, the ellipsis, the last 2.
    for (size_t dropped = 1; dropped <= text.size(); ++dropped) {
        const size_t kept = text.size() - dropped;
        const size_t head = (kept + 1) / 2;
        std::u32string cut = text.substr(0, head) + ellipsis + text.substr(head + dropped);
        if (width(cut) <= maxWidth) {
            return cut;
        }
    }
    return width(ellipsis) <= maxWidth ? ellipsis : std::u32string();
}

std::vector<std::u32string> LabelFont::wrapped(const std::u32string& text, uint32_t maxWidth,
                                               uint32_t maxLines) {
    std::vector<std::u32string> words;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(U' ', start);
        end = end == std::u32string::npos ? text.size() : end;
        if (end > start) {
            words.push_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    std::vector<std::u32string> lines;
    std::u32string line;
    bool cut = false;
    // `w` moves on only when a word is used up; a word that does not fit closes the line and is
    // tried again on an empty one.
    for (size_t w = 0; w < words.size() && !cut;) {
        std::u32string& word = words[w];
        const std::u32string longer = line.empty() ? word : line + U' ' + word;
        if (width(longer) <= maxWidth) {
            line = longer;
            ++w;
            continue;
        }
        if (line.empty()) {
            // A word wider than a line: as much of it as fits, at least one character.
            size_t fits = 1;
            // Starting from one character guarantees progress even when nothing fits; the rest of
            // the word stays in `words` for the next line.
            while (fits < word.size() && width(word.substr(0, fits + 1)) <= maxWidth) {
                ++fits;
            }
            line = word.substr(0, fits);
            word.erase(0, fits);
            w += word.empty() ? 1 : 0;
        }
        // With the limit reached, the pending line is dropped and the loop ends. A limit of 0
        // therefore returns no lines.
        cut = lines.size() == maxLines;
        if (!cut) {
            lines.push_back(line);
            line.clear();
        }
    }
    if (!line.empty()) {
        cut = cut || lines.size() == maxLines;
        if (!cut) {
            lines.push_back(line);
        }
    }
    if (cut && !lines.empty()) {
        std::u32string& last = lines.back();
        // Characters are removed until the ellipsis fits; if none are left, it stands alone, even
        // when wider than the line.
        while (!last.empty() && width(last + ellipsis) > maxWidth) {
            last.pop_back();
        }
        last += ellipsis;
    }
    return lines;
}

void LabelFont::draw(RgbaImage& image, int32_t left, int32_t top, const std::u32string& text,
                     ColorRGBA colour) {
    if (!available()) {
        return;
    }
    // The pen stays in 1/64 pixel along the whole text, so rounding errors do not add up.
    long pen = static_cast<long>(left) * 64;
    const int32_t baseline = top + ascender;
    for (char32_t c : text) {
        if (!loadGlyph(c, true)) {
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        // The pen to the nearest pixel, rounded down from the half: a division alone would
        // round a pen left of the image towards zero, a pixel to the right of its place.
        const long x0 = static_cast<long>(std::floor((pen + 32) / 64.0)) + slot->bitmap_left;
        // FreeType counts `bitmap_top` upwards from the baseline, while image rows count
        // downwards.
        const long y0 = baseline - slot->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            const long y = y0 + static_cast<long>(row);
            if (y < 0 || y >= static_cast<long>(image.height)) {
                continue;
            }
            // Rows are `pitch` bytes apart, which can differ from the width; the signed product
            // also allows a negative pitch.
            const unsigned char* coverage = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const long x = x0 + static_cast<long>(column);
                const unsigned a = coverage[column];
                if (x < 0 || x >= static_cast<long>(image.width) || a == 0) {
                    continue;
                }
                uint8_t* pixel = image.row(static_cast<uint32_t>(y)) + 4 * x;
                // Over a transparent pixel the text keeps its colour and takes the coverage
                // as its alpha; over an opaque one it mixes with what is there.
                const unsigned under = pixel[3];
                // At coverage 128, a transparent pixel gets alpha 128 and weight 255, the pure
                // text colour; an opaque one keeps alpha 255 and gets weight 128, about half of
                // each.
                const unsigned alpha = a + under * (255 - a) / 255;
                const unsigned weight = alpha == 0 ? 0 : a * 255 / alpha;
                pixel[0] = blended(pixel[0], colour.red, weight);
                pixel[1] = blended(pixel[1], colour.green, weight);
                pixel[2] = blended(pixel[2], colour.blue, weight);
                pixel[3] = static_cast<uint8_t>(alpha);
            }
        }
        pen += slot->advance.x;
    }
}
