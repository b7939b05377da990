#include "core/eight_bit_text.h"

#include <cstdint>

namespace {

// Code points of the bytes 0x80 to 0x9F in Windows-1252; the rest of the upper half is
// Latin-1, the byte's own value.
constexpr uint16_t kUpperControlRange[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

void appendUtf8(std::string& out, uint32_t codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// Reads the UTF-8 sequence at `p` and moves past it; false, having moved past the lead byte
// only, when it is not a well-formed one (a stray continuation byte, a lead byte that only
// overlong forms use, an overlong form, a surrogate, a value past U+10FFFF, or a sequence cut
// short, also by the terminating zero).
bool decodeUtf8(const unsigned char*& p, uint32_t& codePoint) {
    const unsigned char lead = *p++;
    if (lead < 0x80) {
        codePoint = lead;
        return true;
    }
    int continuation;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuation = 1;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuation = 2;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuation = 3;
        codePoint = lead & 0x07;
    } else {
        return false;
    }
    const unsigned char* next = p;
    for (int i = 0; i < continuation; ++i) {
        if ((*next & 0xC0) != 0x80) {
            return false;
        }
        codePoint = (codePoint << 6) | (*next++ & 0x3F);
    }
    const uint32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (codePoint < smallest[continuation] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return false;
    }
    p = next;
    return true;
}

}  // namespace

bool isValidUtf8(const char* text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text ? text : "");
    uint32_t codePoint;
    while (*p != 0) {
        if (!decodeUtf8(p, codePoint)) {
            return false;
        }
    }
    return true;
}

std::u32string utf8CodePoints(const std::string& text) {
    std::u32string codePoints;
    const auto* p = reinterpret_cast<const unsigned char*>(text.c_str());
    uint32_t codePoint;
    while (*p != 0) {
        codePoints += decodeUtf8(p, codePoint) ? static_cast<char32_t>(codePoint) : U'\uFFFD';
    }
    return codePoints;
}

std::string windows1252ToUtf8(const char* text) {
    std::string out;
    for (const auto* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p != 0; ++p) {
        appendUtf8(out, *p >= 0x80 && *p < 0xA0 ? kUpperControlRange[*p - 0x80] : *p);
    }
    return out;
}

std::string displayableUtf8(const char* text) {
    return isValidUtf8(text) ? std::string(text ? text : "") : windows1252ToUtf8(text);
}

std::string escapeControlCharacters(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    auto escape = [](std::string& out, unsigned char byte) {
        out += "\\x";
        out += hex[byte >> 4];
        out += hex[byte & 15];
    };
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (byte < 0x20 || byte == 0x7F) {
            escape(out, byte);
        } else if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            escape(out, byte);
            escape(out, next);
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}
