// Wildcards in the file arguments of the programs, which on Windows the programs match
// themselves: the Windows shell passes them on as they were typed.
#pragma once

#include <string>
#include <vector>

// Whether `operand` is a pattern that the program matches itself: on Windows, whose shell
// passes wildcards on, one with '*' or '?' (which no file name there can hold). Elsewhere the
// shell has matched them, and a name may hold either.
bool isWildcardPattern(const std::string& operand);

// The paths that match a pattern: '*' any characters, '?' one, in the last part of the path
// only, as the Windows shell's own commands match; names compared as the file system compares
// them (fileSystem::nameKey: on Windows, ignoring case). In name order, without "." and "..";
// empty when nothing matches or the folder cannot be read.
std::vector<std::string> wildcardMatches(const std::string& pattern);
