// What the file operations of every platform share; the platform's own are in
// file_system_posix.cpp and file_system_windows.cpp.
#include "stream/file_system.h"

namespace fileSystem {

size_t fileNameStart(const std::string& path) {
    size_t start = path.size();
    while (start > 0 && !isSeparator(path[start - 1])) {
        --start;
    }
    return start;
}

}  // namespace fileSystem
