// LabelFont: the text of a contact sheet, the names under its pictures and the messages of
// the files that failed, in the system's sans-serif font (system_font.h), drawn by FreeType
// with grey-level edges.
//
// Texts are Unicode code points (see utf8CodePoints); glyphs the font lacks are drawn as its
// missing-glyph box.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/element_types.h"
#include "core/rgba_image.h"
#include "pictures/system_font.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

class LabelFont {
  public:
    // The font with lines of about `pixelSize` pixels. When the system has no font, or the
    // font does not load, there is no text: available() is false and nothing is drawn.
    explicit LabelFont(uint32_t pixelSize);
    LabelFont(const LabelFont&) = delete;
    LabelFont& operator=(const LabelFont&) = delete;
    ~LabelFont();

    bool available() const { return face != nullptr; }
    // From the top of one line to the top of the next.
    uint32_t lineHeight() const { return lineSpacing; }

    // In pixels, from the left end of the text to the right end of its last advance.
    uint32_t width(const std::u32string& text);
    // The text as it fits in `maxWidth` pixels: whole, or with its middle given up for an
    // ellipsis, so that both the start of a name and its end (a number, the extension)
    // stay; empty when not even the ellipsis fits.
    std::u32string fitted(const std::u32string& text, uint32_t maxWidth);
    // The text in at most `maxLines` lines of at most `maxWidth` pixels, broken at spaces,
    // and inside words too long for a line; when the lines run out, the last ends in an
    // ellipsis.
    std::vector<std::u32string> wrapped(const std::u32string& text, uint32_t maxWidth,
                                        uint32_t maxLines);
    // One line of text, its left end at `left` and the top of its line at `top`, blended over
    // what the image holds there; what falls outside the image is left out.
    void draw(RgbaImage& image, int32_t left, int32_t top, const std::u32string& text,
              ColorRGBA colour);

  private:
    // The advance of a character in 1/64 pixels.
    long advance(char32_t character);
    bool loadGlyph(char32_t character, bool render);

    // The font's bytes, where it is no file, stay as long as its face.
    SystemFont font;
    FT_LibraryRec_* library = nullptr;
    FT_FaceRec_* face = nullptr;
    uint32_t lineSpacing = 0;
    int32_t ascender = 0;
    std::u32string ellipsis;
    std::unordered_map<char32_t, long> advances;
};
