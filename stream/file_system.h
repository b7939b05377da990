// The platform's file operations, in one place: every other part of the system opens,
// creates, renames, removes and examines files only through these, so that a platform
// needs its own branch here and nowhere else.
//
// They wrap the C runtime and the system calls and report failures the way those do: a
// null handle or false, with errno saying why. The stream classes turn that into messages.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/rs_failure.h"

namespace fileSystem {

// Whether file names on this platform are 8-bit text that is UTF-8 by convention (Linux and
// the other Unix systems), or UTF-16 (Windows). Paths here are 8-bit text either way: on
// Windows they are UTF-8, widened at this seam, so that no name is lost to a code page.
#ifdef _WIN32
inline constexpr bool kNamesAreUtf8 = false;
#else
inline constexpr bool kNamesAreUtf8 = true;
#endif

#ifdef _WIN32
// The seam where Windows' UTF-16 meets the UTF-8 of the rest of the system. widened() gives
// the empty text for one that is not UTF-8, which every Windows function refuses as a path;
// narrowed() takes `length` characters, or up to the terminator for -1.
std::wstring widened(const char* text);
std::string narrowed(const wchar_t* wide, int length);

// Windows' own text for one of its error codes (GetLastError()), as one line without its
// full stop, the way the C library says its reasons; empty when Windows has none.
std::string systemErrorText(unsigned long code);
#endif

enum class FileKind {
    kRegular,  // a file that can be read in place and has a size
    kFolder,
    kPipe,    // a FIFO, or the pipe behind standard input
    kDevice,  // a character or block device (/dev/null, a terminal, a disk)
    kSocket,
    kLink,  // a symbolic link (or, on Windows, any reparse point), when not followed
    kOther,
};

struct FileStatus {
    FileKind kind = FileKind::kOther;
    uint64_t size = 0;  // of a regular file
    bool regular() const { return kind == FileKind::kRegular; }
};

// Opens an existing file for reading with the C library's mode text ("r" or "rb"),
// following links as a user expects of the file they name. A folder is refused (EISDIR),
// as a folder is no file to read.
std::FILE* openForReading(const char* path, const char* mode);

// Opens a file for writing with the C library's mode text ("w" or "wb"), creating it or
// truncating what is there.
std::FILE* openForWriting(const char* path, const char* mode);

// Makes a stream the caller was given (standard input or output) pass its bytes as they are:
// on Windows the C library's standard streams are text, which turns "\n" into "\r\n" on the
// way out and stops reading at a byte 0x1A. Nothing elsewhere.
void useBinaryMode(std::FILE* file);

// Creates a new file for writing in binary mode that is to become another file once
// complete (placeTemporary()). Fails (EEXIST) when anything at all is at the path, a link
// included, so no other file can be reached through it. On Windows the file is hidden and
// marked for deletion as soon as it exists: it goes with its handle, however the process
// ends, unless placeTemporary() puts it in place.
std::FILE* createTemporary(const char* path);

// Gives a complete file of createTemporary(), still open, the name `to` in place of its own
// name `from`, replacing what is at `to` (a link is replaced, not followed), in one step. On
// Windows its mark for deletion and its hidden attribute are cleared just before it is
// renamed through its handle, and the mark set again when that fails. The file stays open
// either way.
bool placeTemporary(std::FILE* file, const char* from, const char* to);

// Creates a file without a name in `folder`, for writing in binary mode, where the system
// can (Linux's O_TMPFILE): it vanishes with the process, however that ends, unless
// nameUnnamed() gives it a name. Null, with errno, where the system or the file system
// cannot; EOPNOTSUPP on the other platforms.
std::FILE* createUnnamed(const char* folder);

// Gives a file of createUnnamed() the name `path`, which must be free (EEXIST otherwise).
bool nameUnnamed(std::FILE* file, const char* path);

// The path that `path` leads to through its symbolic links, however many (up to the
// system's limit of 40), also when the last leads nowhere: the file a write through the path
// would reach. The path itself when it is no link.
std::string resolveLinks(const std::string& path);

// Which file a path names, as the file system tells files apart: equal identities are one
// file, under whatever names and links. The file a path leads to through its links, or with
// `followLinks` false the link itself; false when there is nothing at the path.
struct FileIdentity {
    uint64_t device = 0;  // the file system (on Windows the volume)
    uint64_t file = 0;    // the file on it (the inode; on Windows the file index)
    bool operator==(const FileIdentity& other) const {
        return device == other.device && file == other.file;
    }
};
bool identity(const char* path, bool followLinks, FileIdentity& identity);

// What is behind an open handle, or behind a path (following links); false when nothing
// can be found there.
bool status(std::FILE* file, FileStatus& status);
bool status(const char* path, FileStatus& status);
// What is at the path itself: a link there is a kLink.
bool linkStatus(const char* path, FileStatus& status);

// The names in a folder, in no particular order, without "." and "..": false when it
// cannot be read.
bool listFolder(const char* path, std::vector<std::string>& names);

// Whether the system would make the path under another name than it is written: on Windows,
// one with a part that ends in a space or a dot, which Windows drops ("fresh " makes
// "fresh"). Never elsewhere.
bool dropsEndOfName(const std::string& path);

// What two names are for the file system: equal keys name one file in one folder. On Linux
// the bytes themselves; on Windows, which ignores case, the name in Windows' upper case,
// so that "Étè" and "étè" meet as they do on its disks.
std::string nameKey(const std::string& name);

// Creates one folder; its parent must exist.
bool makeFolder(const char* path);

// Hands what the C library buffers of the file to the system, which writes it to the disk
// in its own time. False, with errno, when the system refuses the bytes.
bool startWritingToDisk(std::FILE* file);

// Writes what the C library buffers and what the system holds of the file to the disk, so
// that a file put in place afterwards is complete even if the machine stops.
bool flushToDisk(std::FILE* file);

// One wait for the disk for many files: writes everything the system holds of the file
// system that `file` lies on to the disk (Linux's syncfs), the bytes of every file handed
// to it before among them. False where the system has no such call or it fails; each file is
// then flushed alone with flushToDisk(), which also tells which one the disk refused.
bool flushFileSystemToDisk(std::FILE* file);

// The file system that `file` lies on, for telling which files one flushFileSystemToDisk()
// covers. False where that cannot be told.
bool fileSystemOf(std::FILE* file, uint64_t& id);

// Removes a file (a link itself, not its target).
bool remove(const char* path);

// Creates the folder and any missing parents, as "mkdir -p" does.
bool makeFolders(const char* path);

// Removes an empty folder.
bool removeFolder(const char* path);

// `target` as a path relative to the folder `base` (an empty one is the current folder),
// with '/' between its parts whatever the platform, as URIs and other files that name files
// want them; empty when there is none (another drive).
std::string relativePath(const std::string& target, const std::string& base);

// The system's reason for the last failure of these functions, which gave `error` as errno:
// its text for that error number, or on Windows the system's own text for the failure (the
// error numbers of the C library have no word for many of Windows' reasons, such as a name
// it cannot hold).
std::string failureReason(int error);

}  // namespace fileSystem

// Throws the message with the reason of a failure of the file operations above as its cause
// (about `path` when one is given), or as a plain message when `error` is 0.
template <typename... Args>
[[noreturn]] void throwFileFailure(int error, const char* path, const MessageFormat& message,
                                   Args... args) {
    if (error == 0) {
        throwMessage(message, args...);
    }
    throwSystemFailure(fileSystem::failureReason(error).c_str(), path, message, args...);
}
