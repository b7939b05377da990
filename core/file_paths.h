// What the system knows of paths as text: where their parts meet and where a file's own name
// starts. Paths are 8-bit text as the file system takes them (UTF-8 on Windows, widened only
// where the system is called, stream/file_system.h).
#pragma once

#include <cstddef>
#include <string>

// The separator this platform writes between the folders of a path: Windows takes '/' too,
// but shows, and its users type, '\'.
#ifdef _WIN32
inline constexpr char kPathSeparator = '\\';
#else
inline constexpr char kPathSeparator = '/';
#endif

// True for the characters that separate the folders of a path: '/', and on Windows '\' too.
bool isPathSeparator(char c);

// Where the file's own name starts in `path`: just behind its last separator, or 0 when it
// has none.
size_t fileNameStart(const std::string& path);

// The file's own name without its extension: from fileNameStart() up to its last '.',
// unless that dot starts the name (".dff" stays ".dff").
std::string fileStem(const std::string& path);

// Whether a name ends in `extension` (".mdl"), in any case.
bool hasExtension(const std::string& name, const char* extension);

// `name` inside `folder`, with the platform's separator between them unless the folder ends
// in one; an empty folder is the current folder, giving the name alone.
std::string joinedPath(const std::string& folder, const std::string& name);

// The path with the platform's own separators, for showing it: on Windows every '/' becomes
// '\', so that a path the program put together reads as the user typed theirs. The path
// itself elsewhere.
std::string nativeSeparators(std::string path);
