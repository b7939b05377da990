// Between the toolkit's wide strings and the system's 8-bit texts.
#pragma once

#include <wx/string.h>

#include <string>

// A message or name for the user to read. It is tried in the locale's encoding first; bytes
// that do not fit it are read as UTF-8 and, failing that, as Windows-1252 (which the
// messages were written in), so a real message never turns into an empty box. On Windows,
// where paths are UTF-8, UTF-8 comes first and Windows-1252 second.
wxString displayText(const char* text);

// A path as the file system takes it: the toolkit's file name encoding (the locale's, or
// UTF-8 where the locale is plain ASCII), or UTF-8 when the path has characters that
// encoding cannot hold; on Windows always UTF-8, which the file layer widens to the
// system's UTF-16 names. Characters such as "&" pass unchanged.
std::string fileSystemPath(const wxString& path);
