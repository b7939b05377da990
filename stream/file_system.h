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

namespace fileSystem {

// Whether file names on this platform are 8-bit text that is UTF-8 by convention (Linux and
// the other Unix systems), or UTF-16 (Windows). Paths here are 8-bit text either way: on
// Windows they are UTF-8, widened at this seam, so that no name is lost to a code page.
#ifdef _WIN32
inline constexpr bool kNamesAreUtf8 = false;
#else
inline constexpr bool kNamesAreUtf8 = true;
#endif

// True for the characters that separate the folders of a path.
bool isSeparator(char c);

// Where the file's own name starts in `path`: just behind its last separator, or 0 when it
// has none.
size_t fileNameStart(const std::string& path);

struct FileStatus {
    bool regular = false;  // a regular file: it can be read in place and has a size
    uint64_t size = 0;     // of a regular file
};

// Opens an existing file for reading with the C library's mode text ("r" or "rb"),
// following links as a user expects of the file they name. A folder is refused (EISDIR),
// as a folder is no file to read.
std::FILE* openForReading(const char* path, const char* mode);

// Opens a file for writing with the C library's mode text ("w" or "wb"), creating it or
// truncating what is there.
std::FILE* openForWriting(const char* path, const char* mode);

// Creates a new file for writing in binary mode. Fails (EEXIST) when anything at all is at
// the path, a link included, so no other file can be reached through it.
std::FILE* createNew(const char* path);

// What is behind an open handle, or behind a path (following links); false when nothing
// can be found there.
bool status(std::FILE* file, FileStatus& status);
bool status(const char* path, FileStatus& status);

// Creates one folder; its parent must exist.
bool makeFolder(const char* path);

// Writes what the C library buffers and what the system holds of the file to the disk, so
// that a file put in place afterwards is complete even if the machine stops.
bool flushToDisk(std::FILE* file);

// Renames `from` to `to` in one step, replacing whatever `to` was (a link is replaced, not
// followed).
bool replace(const char* from, const char* to);

// Removes a file (a link itself, not its target).
bool remove(const char* path);

// Creates the folder and any missing parents, as "mkdir -p" does.
bool makeFolders(const char* path);

// Removes an empty folder.
bool removeFolder(const char* path);

// Adds the names of the entries of a folder (not "." and ".."), in no particular order, to
// `names`.
bool folderEntries(const char* path, std::vector<std::string>& names);

// `target` as a path relative to the folder `base` (an empty one is the current folder),
// with '/' between its parts whatever the platform, as URIs and other files that name files
// want them; empty when there is none (another drive).
std::string relativePath(const std::string& target, const std::string& base);

}  // namespace fileSystem
