/*
 * Writes JSON to a stream element by element, so a long array need not be built as one value
 * first. open, put and close all lay out through `empty`, a stack with one flag per open level,
 * and each open needs its close. jsonText and jsonNumber turn stored bytes and floats into values
 * that put can dump.
 */
#include "tools/dffinfo_json_stream.h"

#include <cstdlib>

#include "tools/dffinfo_format.h"

void JsonStream::open(char bracket, const char* key) {
    element(key);
    out << bracket;
    empty.push_back(true);
}

void JsonStream::close(char bracket) {
    const bool wasEmpty = empty.back();
    empty.pop_back();
    if (!wasEmpty) {
        newLine();
    }
    out << bracket;
}

void JsonStream::put(const Json& value, const char* key) {
    element(key);
    // The dump is indented from column 0, so its line breaks get the indent of the open levels
    // added; breaks inside strings are already escaped.
    const std::string dumped = value.dump(2, ' ', true);
    std::string indented;
    for (char c : dumped) {
        if (c == '\n') {
            indented += '\n';
            indented.append(2 * empty.size(), ' ');
        } else if (c == '\x7F') {
            // The one control character that the library leaves as it is; it can only be
            // inside a string, where its escape means the same.
            indented += "\\u007f";
        } else {
            indented += c;
        }
    }
    out << indented;
}

void JsonStream::putMembers(const Json& object) {
    for (const auto& member : object.items()) {
        put(member.value(), member.key().c_str());
    }
}

void JsonStream::element(const char* key) {
    if (!empty.empty()) {
        if (!empty.back()) {
            out << ',';
        }
        empty.back() = false;
        newLine();
    }
    if (key != nullptr) {
        out << Json(key).dump() << ": ";
    }
}

void JsonStream::newLine() {
    out << '\n' << std::string(2 * empty.size(), ' ');
}

JsonStream::Json jsonText(const std::string& bytes) {
    std::string utf8;
    for (char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            // Each byte counts as the code point of the same number: 0xE9 becomes 0xC3 0xA9.
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

JsonStream::Json jsonNumber(float value) {
    // 9 significant digits always read back as the same float.
    for (int digits = 6; digits < 9; ++digits) {
        const std::string form = printed("%.*g", digits, static_cast<double>(value));
        // 0.1f passes at 6 digits and is written as 0.1, not 0.10000000149.
        if (std::strtof(form.c_str(), nullptr) == value) {
            return std::strtod(form.c_str(), nullptr);
        }
    }
    return std::strtod(printed("%.9g", static_cast<double>(value)).c_str(), nullptr);
}
