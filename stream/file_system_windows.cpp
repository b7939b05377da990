// The file operations on Windows: the wide Windows API and the C runtime's wide functions,
// with the paths, UTF-8 in the rest of the system, widened here. Built on Windows only.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "core/file_paths.h"
#include "stream/file_system.h"

namespace fileSystem {

namespace {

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

// The Windows error of the last failure of ours, for failureReason; the C library keeps its
// own in _doserrno.
DWORD lastError = 0;

// Forgets the reasons of earlier failures: called as each operation starts.
void startOperation() {
    lastError = 0;
    _doserrno = 0;
}

bool failWithLastError() {
    lastError = GetLastError();
    errno = errnoOf(lastError);
    return false;
}

void describe(const struct _stat64& info, FileStatus& status) {
    switch (info.st_mode & _S_IFMT) {
        case _S_IFREG:
            status.kind = FileKind::kRegular;
            break;
        case _S_IFDIR:
            status.kind = FileKind::kFolder;
            break;
        case _S_IFIFO:
            status.kind = FileKind::kPipe;
            break;
        case _S_IFCHR:
            status.kind = FileKind::kDevice;
            break;
        default:
            status.kind = FileKind::kOther;
    }
    status.size = status.regular() && info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
}

}  // namespace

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

namespace {

// Where Windows' functions stop taking a path as it stands: MAX_PATH (260) less the 12 that
// CreateDirectoryW keeps for the 8.3 name of a file inside.
constexpr size_t kLongestPlainPath = MAX_PATH - 12;

// The prefix under which Windows takes a path as it stands, up to 32,767 characters.
const wchar_t kVerbatim[] = L"\\\\?\\";

// The path as the wide functions take it. One too long for Windows' old limit is made
// absolute (GetFullPathNameW resolves ".", ".." and '/', which the verbatim form does not)
// and given the "\\?\" prefix, "\\?\UNC\" for a share, so that every Windows reaches it;
// a program that says in its manifest that it is long-path aware reaches it without, where
// Windows 10 and its settings allow. A shorter path goes as it is, relative or a device's name.
std::wstring systemPath(const char* path) {
    std::wstring wide = widened(path);
    // A device's namespace ("\\.\") is no path of files.
    if (wide.size() < kLongestPlainPath || wide.rfind(kVerbatim, 0) == 0 ||
        wide.rfind(L"\\\\.\\", 0) == 0) {
        return wide;
    }
    const DWORD needed = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return wide;
    }
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(wide.c_str(), needed, &full[0], nullptr);
    if (length == 0 || length >= needed) {
        return wide;
    }
    full.resize(length);
    if (full.rfind(L"\\\\", 0) == 0) {
        return std::wstring(kVerbatim) + L"UNC\\" + full.substr(2);
    }
    return kVerbatim + full;
}

bool isVerbatim(const std::wstring& path) {
    return path.rfind(kVerbatim, 0) == 0;
}

// What a path names, told by its attributes: for the verbatim form, which the C runtime's
// _wstat64 does not take. Only files and folders lie at such a path.
bool statusByAttributes(const std::wstring& path, FileStatus& status) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        return failWithLastError();
    }
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        status = FileStatus{FileKind::kFolder, 0};
    } else {
        status =
            FileStatus{FileKind::kRegular, uint64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow};
    }
    return true;
}

}  // namespace

std::string narrowed(const wchar_t* wide, int length) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) {
        return std::string();
    }
    std::string text(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, length, &text[0], size, nullptr, nullptr);
    return text;
}

std::FILE* openForReading(const char* path, const char* mode) {
    startOperation();
    const std::wstring wide = systemPath(path);
    FileStatus found;
    if (!wide.empty() && status(path, found) && found.kind == FileKind::kFolder) {
        errno = EISDIR;
        return nullptr;
    }
    return _wfopen(wide.c_str(), widened(mode).c_str());
}

std::FILE* openForWriting(const char* path, const char* mode) {
    startOperation();
    return _wfopen(systemPath(path).c_str(), widened(mode).c_str());
}

std::FILE* createTemporary(const char* path) {
    startOperation();
    const std::wstring wide = systemPath(path);
    // CREATE_NEW fails on anything at the path, a link included. The mark for deletion and
    // the rename through the handle need DELETE access.
    HANDLE handle = CreateFileW(wide.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        failWithLastError();
        return nullptr;
    }
    FILE_DISPOSITION_INFO disposition{TRUE};
    if (!SetFileInformationByHandle(handle, FileDispositionInfo, &disposition,
                                    sizeof disposition)) {
        failWithLastError();
        CloseHandle(handle);
        DeleteFileW(wide.c_str());
        return nullptr;
    }
    const int descriptor =
        _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_WRONLY | _O_BINARY);
    std::FILE* file = descriptor < 0 ? nullptr : _fdopen(descriptor, "wb");
    if (file == nullptr) {
        // Closed, the marked file is gone.
        const int error = errno;
        if (descriptor < 0) {
            CloseHandle(handle);
        } else {
            _close(descriptor);
        }
        errno = error;
    }
    return file;
}

bool placeTemporary(std::FILE* file, const char* /*from*/, const char* to) {
    startOperation();
    if (std::fflush(file) != 0) {
        return false;
    }
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    const std::wstring target = widened(to);
    const DWORD room = GetFullPathNameW(target.c_str(), 0, nullptr, nullptr);
    if (target.empty() || room == 0) {
        return failWithLastError();
    }
    std::wstring full(room, L'\0');
    full.resize(GetFullPathNameW(target.c_str(), room, &full[0], nullptr));
    const DWORD nameBytes = static_cast<DWORD>(full.size() * sizeof(wchar_t));
    std::vector<unsigned char> storage(sizeof(FILE_RENAME_INFO) + nameBytes);
    auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(storage.data());
    rename->ReplaceIfExists = TRUE;
    rename->RootDirectory = nullptr;
    rename->FileNameLength = nameBytes;
    std::memcpy(rename->FileName, full.data(), nameBytes);

    FILE_BASIC_INFO shown{};  // times of 0 stay as they are
    shown.FileAttributes = FILE_ATTRIBUTE_NORMAL;
    FILE_DISPOSITION_INFO kept{FALSE};
    if (!SetFileInformationByHandle(handle, FileBasicInfo, &shown, sizeof shown) ||
        !SetFileInformationByHandle(handle, FileDispositionInfo, &kept, sizeof kept)) {
        return failWithLastError();
    }
    if (!SetFileInformationByHandle(handle, FileRenameInfo, rename,
                                    static_cast<DWORD>(storage.size()))) {
        failWithLastError();
        FILE_DISPOSITION_INFO marked{TRUE};
        SetFileInformationByHandle(handle, FileDispositionInfo, &marked, sizeof marked);
        return false;
    }
    return true;
}

bool identity(const char* path, bool followLinks, FileIdentity& identity) {
    startOperation();
    // No access asked: what the file is, not what it holds.
    HANDLE handle = CreateFileW(
        systemPath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return failWithLastError();
    }
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(handle, &info) != 0 || failWithLastError();
    CloseHandle(handle);
    if (known) {
        identity.device = info.dwVolumeSerialNumber;
        identity.file = (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    }
    return known;
}

void useBinaryMode(std::FILE* file) {
    std::fflush(file);
    _setmode(_fileno(file), _O_BINARY);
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
    const std::wstring wide = systemPath(path);
    if (isVerbatim(wide)) {
        return statusByAttributes(wide, status);
    }
    struct _stat64 info;
    if (_wstat64(wide.c_str(), &info) != 0) {
        return false;
    }
    describe(info, status);
    return true;
}

std::FILE* createUnnamed(const char* /*folder*/) {
    errno = EOPNOTSUPP;
    return nullptr;
}

bool nameUnnamed(std::FILE* /*file*/, const char* /*path*/) {
    errno = EOPNOTSUPP;
    return false;
}

std::string resolveLinks(const std::string& path) {
    return path;
}

bool linkStatus(const char* path, FileStatus& status) {
    const DWORD attributes = GetFileAttributesW(systemPath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return failWithLastError();
    }
    // Links and junctions are reparse points; under them a folder tree can loop.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        status = FileStatus{FileKind::kLink, 0};
        return true;
    }
    return fileSystem::status(path, status);
}

bool listFolder(const char* path, std::vector<std::string>& names) {
    std::string pattern = path;
    if (!pattern.empty() && !isPathSeparator(pattern.back())) {
        pattern += '\\';
    }
    pattern += '*';
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileExW(systemPath(pattern.c_str()).c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        return GetLastError() == ERROR_FILE_NOT_FOUND || failWithLastError();
    }
    do {
        const std::string name = narrowed(found.cFileName, -1);
        if (name.size() > 1) {  // without its terminating zero
            const std::string text = name.substr(0, name.size() - 1);
            if (text != "." && text != "..") {
                names.push_back(text);
            }
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return true;
}

bool dropsEndOfName(const std::string& path) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = start;
        while (end < path.size() && !isPathSeparator(path[end])) {
            ++end;
        }
        const std::string part = path.substr(start, end - start);
        if (!part.empty() && part != "." && part != ".." &&
            (part.back() == ' ' || part.back() == '.')) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

std::string systemErrorText(unsigned long code) {
    wchar_t* text = nullptr;
    const DWORD length =
        code == 0 ? 0
                  : FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0) {
        return std::string();
    }
    std::string reason = narrowed(text, static_cast<int>(length));
    LocalFree(text);
    // "The system cannot find the file specified.\r\n": the line alone, as the C library says
    // its reasons.
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' ||
                               reason.back() == ' ' || reason.back() == '.')) {
        reason.pop_back();
    }
    return reason;
}

std::string failureReason(int error) {
    const std::string reason =
        systemErrorText(lastError != 0 ? lastError : static_cast<DWORD>(_doserrno));
    return reason.empty() ? std::string(std::strerror(error)) : reason;
}

std::string nameKey(const std::string& name) {
    const std::wstring wide = widened(name.c_str());
    if (wide.empty()) {
        return name;
    }
    const int length =
        LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.c_str(),
                      static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr, 0);
    if (length <= 0) {
        return name;
    }
    std::wstring upper(static_cast<size_t>(length), L'\0');
    LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.c_str(),
                  static_cast<int>(wide.size()), &upper[0], length, nullptr, nullptr, 0);
    return narrowed(upper.c_str(), length);
}

bool makeFolder(const char* path) {
    startOperation();
    return _wmkdir(systemPath(path).c_str()) == 0;
}

bool startWritingToDisk(std::FILE* file) {
    // Windows has no call that starts the writing without waiting for it.
    return std::fflush(file) == 0;
}

bool flushToDisk(std::FILE* file) {
    if (std::fflush(file) != 0) {
        return false;
    }
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
    return FlushFileBuffers(handle) != 0 || failWithLastError();
}

// Flushing a volume needs administrator rights: each file is flushed alone.
bool flushFileSystemToDisk(std::FILE*) {
    return false;
}

bool fileSystemOf(std::FILE*, uint64_t&) {
    return false;
}

bool remove(const char* path) {
    startOperation();
    return _wunlink(systemPath(path).c_str()) == 0;
}

bool removeFolder(const char* path) {
    startOperation();
    return _wrmdir(systemPath(path).c_str()) == 0;
}

}  // namespace fileSystem
