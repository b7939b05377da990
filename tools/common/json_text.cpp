#include "tools/common/json_text.h"

#include "core/eight_bit_text.h"

std::string byteCharacters(const std::string& bytes) {
    std::string utf8;
    for (char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

std::string pathCharacters(const std::string& path) {
    return isValidUtf8(path.c_str()) ? path : byteCharacters(path);
}
