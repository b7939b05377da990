#include "core/file_paths.h"

#include <cstring>

bool isPathSeparator(char c) {
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

size_t fileNameStart(const std::string& path) {
    size_t start = path.size();
    while (start > 0 && !isPathSeparator(path[start - 1])) {
        --start;
    }
    return start;
}

std::string fileStem(const std::string& path) {
    std::string name = path.substr(fileNameStart(path));
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) {
        name.resize(dot);
    }
    return name;
}

bool hasExtension(const std::string& name, const char* extension) {
    const size_t length = std::strlen(extension);
    // ".dff" itself is what mdl2dff makes of a model without a name.
    if (name.size() < length) {
        return false;
    }
    for (size_t i = 0; i < length; ++i) {
        char c = name[name.size() - length + i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != extension[i]) {
            return false;
        }
    }
    return true;
}

std::string joinedPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    if (isPathSeparator(folder.back())) {
        return folder + name;
    }
    return folder + kPathSeparator + name;
}

std::string nativeSeparators(std::string path) {
#ifdef _WIN32
    for (char& c : path) {
        if (c == '/') {
            c = '\\';
        }
    }
#endif
    return path;
}
