// Showing the system's 8-bit texts where a Unicode text is needed.
//
// Messages, model names and paths are bytes in the system's code page. The messages were
// written for the Windows Western code page (one of them holds its acute accent, 0xB4), while
// paths on this platform are usually UTF-8. A display tries the locale's own encoding first
// and falls back to these, so that no message is lost to an encoding it does not fit.
#pragma once

#include <string>

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool isValidUtf8(const char* text);

// The bytes read as Windows-1252, in UTF-8. Every byte has a meaning there (the five the code
// page leaves unassigned are kept as the control characters of the same value), so this
// never fails.
std::string windows1252ToUtf8(const char* text);

// UTF-8 as it stands when it is valid, otherwise the Windows-1252 reading.
std::string displayableUtf8(const char* text);

// The text with every control character written as an escape: the bytes below 0x20 and
// 0x7F as "\x1B", and in UTF-8 the code points U+0080 to U+009F as their two bytes
// ("\xC2\x9B"). For names and paths on a terminal, which must not be able to send it
// commands.
std::string escapeControlCharacters(const std::string& text);
