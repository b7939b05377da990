// The file operations on Linux and the other POSIX systems: the system calls, on paths as
// they are. Built everywhere but on Windows.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/file_paths.h"
#include "stream/file_system.h"

namespace fileSystem {

namespace {

void describe(const struct stat& info, FileStatus& status) {
    if (S_ISREG(info.st_mode)) {
        status.kind = FileKind::kRegular;
    } else if (S_ISDIR(info.st_mode)) {
        status.kind = FileKind::kFolder;
    } else if (S_ISFIFO(info.st_mode)) {
        status.kind = FileKind::kPipe;
    } else if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) {
        status.kind = FileKind::kDevice;
    } else if (S_ISSOCK(info.st_mode)) {
        status.kind = FileKind::kSocket;
    } else if (S_ISLNK(info.st_mode)) {
        status.kind = FileKind::kLink;
    } else {
        status.kind = FileKind::kOther;
    }
    status.size = status.regular() && info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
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

std::FILE* createTemporary(const char* path) {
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

bool identity(const char* path, bool followLinks, FileIdentity& identity) {
    struct stat info;
    if ((followLinks ? stat(path, &info) : lstat(path, &info)) != 0) {
        return false;
    }
    identity.device = static_cast<uint64_t>(info.st_dev);
    identity.file = static_cast<uint64_t>(info.st_ino);
    return true;
}

void useBinaryMode(std::FILE*) {}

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

std::FILE* createUnnamed(const char* folder) {
#ifdef O_TMPFILE
    // The file is named through /proc, without which no name could ever be given to it.
    static const bool named = access("/proc/self/fd", X_OK) == 0;
    if (!named) {
        errno = EOPNOTSUPP;
        return nullptr;
    }
    const int descriptor = open(folder, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        return nullptr;
    }
    return streamOver(descriptor, "wb");
#else
    (void)folder;
    errno = EOPNOTSUPP;
    return nullptr;
#endif
}

bool nameUnnamed(std::FILE* file, const char* path) {
    const std::string handle = "/proc/self/fd/" + std::to_string(fileno(file));
    return linkat(AT_FDCWD, handle.c_str(), AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0;
}

std::string resolveLinks(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info;
        if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return current;
        }
        std::string target(PATH_MAX, '\0');
        const ssize_t length = readlink(current.c_str(), &target[0], target.size());
        if (length <= 0 || static_cast<size_t>(length) >= target.size()) {
            return current;
        }
        target.resize(static_cast<size_t>(length));
        // A relative target is relative to the folder of the link.
        current = target[0] == '/' ? target : current.substr(0, fileNameStart(current)) + target;
    }
    return current;
}

bool linkStatus(const char* path, FileStatus& status) {
    struct stat info;
    if (lstat(path, &info) != 0) {
        return false;
    }
    describe(info, status);
    return true;
}

bool listFolder(const char* path, std::vector<std::string>& names) {
    DIR* folder = opendir(path);
    if (folder == nullptr) {
        return false;
    }
    errno = 0;
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    const int error = errno;
    closedir(folder);
    errno = error;
    return error == 0;
}

std::string nameKey(const std::string& name) {
    return name;
}

bool dropsEndOfName(const std::string& /*path*/) {
    return false;
}

std::string failureReason(int error) {
    return std::strerror(error);
}

bool makeFolder(const char* path) {
    return mkdir(path, 0777) == 0;
}

// The files wait for one flushFileSystemToDisk(): asking for each one's writing to start
// (sync_file_range) would cost a call per file for nothing that the one wait does not do.
bool startWritingToDisk(std::FILE* file) {
    return std::fflush(file) == 0;
}

bool flushToDisk(std::FILE* file) {
    return std::fflush(file) == 0 && fsync(fileno(file)) == 0;
}

bool flushFileSystemToDisk(std::FILE* file) {
#ifdef __linux__
    // Since Linux 5.8 syncfs reports the file system's writing errors since the file was
    // opened, as fsync reports the file's.
    return std::fflush(file) == 0 && syncfs(fileno(file)) == 0;
#else
    (void)file;
    return false;
#endif
}

bool fileSystemOf(std::FILE* file, uint64_t& id) {
    struct stat status;
    if (fstat(fileno(file), &status) != 0) {
        return false;
    }
    id = static_cast<uint64_t>(status.st_dev);
    return true;
}

bool placeTemporary(std::FILE* /*file*/, const char* from, const char* to) {
    return std::rename(from, to) == 0;
}

bool remove(const char* path) {
    return unlink(path) == 0;
}

bool removeFolder(const char* path) {
    return rmdir(path) == 0;
}

}  // namespace fileSystem
