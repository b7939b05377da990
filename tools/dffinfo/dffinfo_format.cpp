#include "tools/dffinfo/dffinfo_format.h"

#include <cstdarg>
#include <cstdio>

#include "core/strings.h"
#include "rw/geometry_section.h"
#include "rw/section_header.h"

std::string number(float value) {
    return printed("%g", static_cast<double>(value));
}

std::string describeStamp(uint32_t stamp) {
    if ((stamp & 0xFFFF0000u) == 0) {
        return printed("0x%x", stamp);
    }
    return versionText(stamp) + printed(" build 0x%x", stamp & 0xFFFF);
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
    // Unnamed bits share one hex entry at the end, however many are set.
    if ((flags & ~named) != 0) {
        set.push_back(printed("0x%x", static_cast<unsigned>(flags & ~named)));
    }
    return set;
}
