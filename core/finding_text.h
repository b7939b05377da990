// The words and number forms of findings about a file, which dffinfo's reports share.
//
// Names in the files are 8-bit bytes in no particular code page, so they are kept byte for
// byte rather than guessed at: quotedText() shows printable ASCII as it is and every other
// byte as \xNN. Paths come from the user's own system and are shown as they are, except that
// control characters become \xNN, so that no name can send escapes to a terminal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/data_container.h"
#include "core/messages.h"

// printf into a string.
std::string printed(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A message of one of the message tables with its arguments, unsigned numbers and texts.
template <typename... Args>
std::string said(const MessageFormat& message, Args... args) {
    return formatMessage(message, args...).text();
}

// "1 vertex", "2 vertices".
std::string counted(uint64_t count, const char* one, const char* many);

// "name" with the escapes described above.
std::string quotedText(const std::string& bytes);

// A name stored in a file (a frame's, a texture's) as readers take it: up to its first zero
// byte, as a writer's padding or terminator is not part of the name.
std::string nameText(const DataContainer<char>& name);

// The parts joined by ", ".
std::string joined(const std::vector<std::string>& parts);
