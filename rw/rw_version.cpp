#include "rw/rw_version.h"

#include <cstdio>

namespace {

// One decimal part of "3.X.Y.Z" at `at`, up to the next dot or the end: digits only, at most
// three of them, and no larger than `largest`.
bool readPart(std::string_view text, size_t& at, uint32_t largest, uint32_t& value) {
    const size_t begin = at;
    value = 0;
    while (at < text.size() && text[at] != '.') {
        const char c = text[at];
        if (c < '0' || c > '9' || at - begin == 3) {
            return false;
        }
        value = 10 * value + static_cast<uint32_t>(c - '0');
        ++at;
    }
    return at != begin && value <= largest;
}

}  // namespace

std::optional<RwVersion> RwVersion::parse(std::string_view text) {
    // The fields of 0x3XYZZ, and what the packed stamp keeps of Z.
    constexpr uint32_t kLargest[] = {3, 15, 15, 63};
    uint32_t parts[4] = {};
    size_t at = 0;
    for (int i = 0; i < 4; ++i) {
        if (i != 0) {
            if (at == text.size() || text[at] != '.') {
                return std::nullopt;
            }
            ++at;
        }
        if (!readPart(text, at, kLargest[i], parts[i])) {
            return std::nullopt;
        }
    }
    const uint32_t library = parts[0] << 16 | parts[1] << 12 | parts[2] << 8 | parts[3];
    if (at != text.size() || parts[0] != 3 || library < kEarliestWritable ||
        library > kLatestWritable) {
        return std::nullopt;
    }
    return of(library);
}

std::string RwVersion::text() const {
    const uint32_t version = library();
    char text[24];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", (version >> 16) & 0xF, (version >> 12) & 0xF,
                  (version >> 8) & 0xF, version & 0xFF);
    return text;
}
