// The POSIX branch. A Windows branch (_wfopen, CreateFileW with CREATE_NEW,
// MoveFileExW with MOVEFILE_REPLACE_EXISTING, FlushFileBuffers) takes the place of this
// file's body there, keeping the same contract.
#include "stream/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

std::FILE* openForReading(const char* path, bool binary) {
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
    return streamOver(descriptor, binary ? "rb" : "r");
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

}  // namespace fileSystem
