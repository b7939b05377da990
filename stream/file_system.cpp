// What the file operations of every platform share; the platform's own are in
// file_system_posix.cpp and file_system_windows.cpp.
#include "stream/file_system.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "core/file_paths.h"

namespace fileSystem {

bool makeFolders(const char* path) {
    const std::string text = path;
    FileStatus found;
    if (text.empty() || status(path, found)) {
        return true;
    }
    const size_t slash = fileNameStart(text);
    if (slash > 1 && !makeFolders(text.substr(0, slash - 1).c_str())) {
        return false;
    }
    return makeFolder(path) || errno == EEXIST;
}

std::string relativePath(const std::string& target, const std::string& base) {
    // The standard library's narrow paths are of the ANSI code page on Windows, not UTF-8.
    std::error_code error;
    const std::filesystem::path relative = std::filesystem::relative(
        std::filesystem::u8path(target), std::filesystem::u8path(base.empty() ? "." : base), error);
    if (error || relative.empty()) {
        return std::string();
    }
    return relative.generic_u8string();
}

}  // namespace fileSystem
