/*
 * Turns counts, stored bytes and lists into report text; each function returns a new string and
 * keeps no state, and quotedText() gets its hex escapes from printed().
 */
#include "core/finding_text.h"

#include <cstdarg>
#include <cstdio>

#include "core/strings.h"

std::string printed(const char* format, ...) {
    char buffer[256];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    if (length <= 0) {
        return std::string();
    }
    // vsnprintf returns the length the whole text needs, so a text of 300 characters is cut to the
    // 255 that fit before the terminator.
    return std::string(buffer, static_cast<size_t>(length) < sizeof buffer
                                   ? static_cast<size_t>(length)
                                   : sizeof buffer - 1);
}

std::string counted(uint64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string quotedText(const std::string& bytes) {
    std::string text = "\"";
    for (char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
        // Escaped so that a stored quote can't pass for the closing one, nor a stored backslash
        // for the start of an escape.
        if (byte == '"' || byte == '\\') {
            text += '\\';
            text += c;
        } else if (byte >= 0x20 && byte < 0x7F) {
            text += c;
        } else {
            text += printed("\\x%02x", byte);
        }
    }
    return text + "\"";
}

std::string nameText(const DataContainer<char>& name) {
    return std::string(name.getData(), lengthUpToZero(name.getData(), name.getCount()));
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) {
        // An empty list gives an empty string.
        text += (i == 0 ? "" : ", ") + parts[i];
    }
    return text;
}
