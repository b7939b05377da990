#include "tools/common/wildcards.h"

#include <algorithm>

#include "core/eight_bit_text.h"
#include "core/file_paths.h"
#include "stream/file_system.h"

bool isWildcardPattern(const std::string& operand) {
#ifdef _WIN32
    return operand.find_first_of("*?") != std::string::npos;
#else
    (void)operand;
    return false;
#endif
}

namespace {

// Whether `name` matches `pattern` as a whole, both as code points: '*' any run, '?' one.
// A mismatch goes back only to the last '*' passed, so the work is at most the product of
// the two lengths, however many stars.
bool wildcardMatch(const std::u32string& pattern, const std::u32string& name) {
    size_t p = 0;
    size_t n = 0;
    size_t star = std::u32string::npos;
    size_t resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            star = p++;
            resume = n;
        } else if (star != std::u32string::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*') {
        ++p;
    }
    return p == pattern.size();
}

}  // namespace

std::vector<std::string> wildcardMatches(const std::string& pattern) {
    const size_t nameStart = fileNameStart(pattern);
    const std::string folder = pattern.substr(0, nameStart);
    std::vector<std::string> names;
    if (!fileSystem::listFolder(folder.empty() ? "." : folder.c_str(), names)) {
        return {};
    }
    const std::u32string wanted = utf8CodePoints(fileSystem::nameKey(pattern.substr(nameStart)));
    std::vector<std::string> matches;
    for (const std::string& name : names) {
        if (wildcardMatch(wanted, utf8CodePoints(fileSystem::nameKey(name)))) {
            matches.push_back(name);
        }
    }
    std::sort(matches.begin(), matches.end());
    for (std::string& match : matches) {
        match = folder + match;
    }
    return matches;
}
