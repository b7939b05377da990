#include "tools/dffinfo/dffinfo_format.h"

#include <cstdarg>
#include <cstdio>

#include "core/strings.h"
#include "rw/geometry_section.h"
#include "rw/section_header.h"

std::string printed(const char* format, ...) {
    char buffer[256];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    if (length <= 0) {
        return std::string();
    }
    return std::string(buffer, static_cast<size_t>(length) < sizeof buffer
                                   ? static_cast<size_t>(length)
                                   : sizeof buffer - 1);
}

std::string counted(uint64_t count, const char* one, const char* many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string number(float value) {
    return printed("%g", static_cast<double>(value));
}

std::string quotedText(const std::string& bytes) {
    std::string text = "\"";
    for (char c : bytes) {
        const unsigned char byte = static_cast<unsigned char>(c);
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

std::string describeStamp(uint32_t stamp) {
    if ((stamp & 0xFFFF0000u) == 0) {
        return printed("0x%x", stamp);
    }
    return versionText(stamp) + printed(" build 0x%x", stamp & 0xFFFF);
}

std::string versionText(uint32_t stamp) {
    const uint32_t version = libraryVersion(stamp);
    return printed("%u.%u.%u.%u", (version >> 16) & 0xF, (version >> 12) & 0xF,
                   (version >> 8) & 0xF, version & 0xFF);
}

std::vector<std::string> formatFlagNames(uint16_t flags) {
    std::vector<std::string> set;
    uint16_t named = 0;
    for (const RwGeometrySection::FormatFlagName& name : RwGeometrySection::kFormatFlagNames) {
        named |= name.flag;
        if ((flags & name.flag) != 0) {
            set.push_back(name.name);
        }
    }
    if ((flags & ~named) != 0) {
        set.push_back(printed("0x%x", static_cast<unsigned>(flags & ~named)));
    }
    return set;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i) {
        text += (i == 0 ? "" : ", ") + parts[i];
    }
    return text;
}
