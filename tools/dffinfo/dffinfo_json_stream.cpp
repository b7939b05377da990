#include "tools/dffinfo/dffinfo_json_stream.h"

#include <charconv>
#include <cmath>

#include "tools/common/json_text.h"

void JsonStream::open(char bracket, const char* key) {
    element(key);
    out << bracket;
    levels.push_back({bracket, true});
}

void JsonStream::close(char bracket) {
    const bool wasEmpty = levels.back().empty;
    levels.pop_back();
    if (!wasEmpty) {
        newLine();
    }
    out << bracket;
}

void JsonStream::closeTo(size_t depth) {
    while (levels.size() > depth) {
        close(levels.back().bracket == '[' ? ']' : '}');
    }
}

void JsonStream::put(const Json& value, const char* key) {
    element(key);
    const std::string dumped = value.dump(2, ' ', true);
    const std::string indent(2 * levels.size(), ' ');
    size_t start = 0;
    for (;;) {
        const size_t stop = dumped.find_first_of("\n\x7F", start);
        out.write(dumped.data() + start,
                  static_cast<std::streamsize>((stop == std::string::npos ? dumped.size() : stop) -
                                               start));
        if (stop == std::string::npos) {
            break;
        }
        if (dumped[stop] == '\n') {
            out << '\n' << indent;
        } else {
            // The one control character that the library leaves as it is; it can only be
            // inside a string, where its escape means the same.
            out << "\\u007f";
        }
        start = stop + 1;
    }
}

void JsonStream::putMembers(const Json& object) {
    for (const auto& member : object.items()) {
        put(member.value(), member.key().c_str());
    }
}

void JsonStream::element(const char* key) {
    if (!levels.empty()) {
        if (!levels.back().empty) {
            out << ',';
        }
        levels.back().empty = false;
        newLine();
    }
    if (key != nullptr) {
        out << Json(key).dump() << ": ";
    }
}

void JsonStream::newLine() {
    out << '\n' << std::string(2 * levels.size(), ' ');
}

JsonStream::Json jsonText(const std::string& bytes) {
    return byteCharacters(bytes);
}

JsonStream::Json jsonNumber(float value) {
    if (!std::isfinite(value)) {
        return nullptr;
    }
    // The float's shortest form, read as the double that the library then prints the same.
    char form[32];
    const char* end = std::to_chars(form, form + sizeof form, value).ptr;
    double number = 0;
    std::from_chars(form, end, number);
    return number;
}
