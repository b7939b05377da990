// The file operations of each platform: the POSIX system calls, or the Windows API with
// the paths taken from the system's 8-bit code page, as the rest of the system holds them.
#include "stream/file_system.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#ifdef _WIN32

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <string>

namespace fileSystem {

namespace {

// The path in UTF-16, as the wide Windows functions take it. Our paths are UTF-8, so that
// every name Windows can store reaches it whole; the ANSI code page of the narrow functions
// holds only a few hundred characters. A path that is not UTF-8 gives the empty path, which
// every function refuses.
std::wstring widened(const char* path) {
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
    if (length <= 0) {
        return std::wstring();
    }
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, &wide[0], length);
    wide.resize(static_cast<size_t>(length - 1));
    return wide;
}

// errno for the error of the last Windows call.
int errnoOf(DWORD error) {
    switch (error) {
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_NAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        default:
            return EIO;
    }
}

bool failWithLastError() {
    errno = errnoOf(GetLastError());
    return false;
}

void describe(const struct _stat64& info, FileStatus& status) {
    status.regular = (info.st_mode & _S_IFMT) == _S_IFREG;
    status.size = status.regular && info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
}

}  // namespace

bool isSeparator(char c) {
    return c == '/' || c == '\\';
}

std::FILE* openForReading(const char* path, const char* mode) {
    const std::wstring wide = widened(path);
    struct _stat64 info;
    if (!wide.empty() && _wstat64(wide.c_str(), &info) == 0 &&
        (info.st_mode & _S_IFMT) == _S_IFDIR) {
        errno = EISDIR;
        return nullptr;
    }
    return _wfopen(wide.c_str(), widened(mode).c_str());
}

std::FILE* openForWriting(const char* path, const char* mode) {
    return _wfopen(widened(path).c_str(), widened(mode).c_str());
}

std::FILE* createNew(const char* path) {
    const std::wstring wide = widened(path);
    // CREATE_NEW fails on anything at the path, a link included.
    HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        failWithLastError();
        return nullptr;
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    std::FILE* file = descriptor < 0 ? nullptr : _fdopen(descriptor, "wb");
    if (file == nullptr) {
        const int error = errno;
        if (descriptor < 0) {
            CloseHandle(handle);
        } else {
            _close(descriptor);
        }
        _wunlink(wide.c_str());
        errno = error;
    }
    return file;
}

bool status(std::FILE* file, FileStatus& status) {
    struct _stat64 info;
    if (_fstat64(_fileno(file), &info) != 0) {
        return false;
    }
    describe(info, status);
    return true;
}

bool status(const char* path, FileStatus& status) {
    struct _stat64 info;
    if (_wstat64(widened(path).c_str(), &info) != 0) {
        return false;
    }
    describe(info, status);
    return true;
}

bool makeFolder(const char* path) {
    return _wmkdir(widened(path).c_str()) == 0;
}

bool flushToDisk(std::FILE* file) {
    if (std::fflush(file) != 0) {
        return false;
    }
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    return FlushFileBuffers(handle) != 0 || failWithLastError();
}

bool replace(const char* from, const char* to) {
    return MoveFileExW(widened(from).c_str(), widened(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0 ||
           failWithLastError();
}

bool remove(const char* path) {
    return _wunlink(widened(path).c_str()) == 0;
}

bool removeFolder(const char* path) {
    return _wrmdir(widened(path).c_str()) == 0;
}

}  // namespace fileSystem

#else  // POSIX

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fileSystem {

namespace {

void describe(const struct stat& info, FileStatus& status) {
    status.regular = S_ISREG(info.st_mode);
    status.size = status.regular && info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
}

// A C stream over a descriptor; the descriptor is closed when that fails.
std::FILE* streamOver(int descriptor, const char* mode) {
    std::FILE* file = fdopen(descriptor, mode);
    if (file == nullptr) {
        int error = errno;
        close(descriptor);
        errno = error;
    }
    return file;
}

}  // namespace

bool isSeparator(char c) {
    return c == '/';
}

std::FILE* openForReading(const char* path, const char* mode) {
    int descriptor = open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (descriptor < 0) {
        return nullptr;
    }
    struct stat info;
    int error = 0;
    if (fstat(descriptor, &info) != 0) {
        error = errno;
    } else if (S_ISDIR(info.st_mode)) {
        error = EISDIR;
    }
    if (error != 0) {
        close(descriptor);
        errno = error;
        return nullptr;
    }
    return streamOver(descriptor, mode);
}

std::FILE* openForWriting(const char* path, const char* mode) {
    return std::fopen(path, mode);
}

std::FILE* createNew(const char* path) {
    // O_EXCL fails on anything at the path, links that lead nowhere included; O_NOFOLLOW
    // says the same for systems that would otherwise look through a link first.
    int descriptor =
        open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (descriptor < 0) {
        return nullptr;
    }
    std::FILE* file = streamOver(descriptor, "wb");
    if (file == nullptr) {
        int error = errno;
        unlink(path);
        errno = error;
    }
    return file;
}

bool status(std::FILE* file, FileStatus& status) {
    struct stat info;
    if (fstat(fileno(file), &info) != 0) {
        return false;
    }
    describe(info, status);
    return true;
}

bool status(const char* path, FileStatus& status) {
    struct stat info;
    if (stat(path, &info) != 0) {
        return false;
    }
    describe(info, status);
    return true;
}

bool makeFolder(const char* path) {
    return mkdir(path, 0777) == 0;
}

bool flushToDisk(std::FILE* file) {
    return std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

bool replace(const char* from, const char* to) {
    return std::rename(from, to) == 0;
}

bool remove(const char* path) {
    return unlink(path) == 0;
}

bool removeFolder(const char* path) {
    return rmdir(path) == 0;
}

}  // namespace fileSystem

#endif

namespace fileSystem {

size_t fileNameStart(const std::string& path) {
    size_t start = path.size();
    while (start > 0 && !isSeparator(path[start - 1])) {
        --start;
    }
    return start;
}

namespace {

// The standard library's paths from our UTF-8 text and back, on every platform: on Windows
// the library's narrow paths are of the ANSI code page, which is not ours.
std::filesystem::path pathOf(const std::string& text) {
    return std::filesystem::u8path(text);
}

std::string textOf(const std::filesystem::path& path) {
    return path.u8string();
}

}  // namespace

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

bool folderEntries(const char* path, std::vector<std::string>& names) {
    std::error_code error;
    std::filesystem::directory_iterator entries(pathOf(path), error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        names.push_back(textOf(entries->path().filename()));
    }
    if (error) {
        errno = error.value();
        return false;
    }
    return true;
}

std::string relativePath(const std::string& target, const std::string& base) {
    std::error_code error;
    const std::filesystem::path relative =
        std::filesystem::relative(pathOf(target), pathOf(base.empty() ? "." : base), error);
    if (error || relative.empty()) {
        return std::string();
    }
    return relative.generic_u8string();
}

}  // namespace fileSystem
