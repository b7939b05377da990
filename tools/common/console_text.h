// Text on its way to the terminal or to a file: the programs' texts are UTF-8, and a Windows
// console shows UTF-8 written as bytes as the characters of its code page, whatever chcp
// says ("â‚¬uro" for "€uro"). There the text goes to the console as UTF-16; to files and
// pipes, and everywhere on the other systems, as the bytes it is.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

// Writes `size` bytes of text to `file`. False, with errno, when the stream refused them.
// A character cut between two calls reaches a console whole.
bool writeText(std::FILE* file, const char* text, size_t size);
bool writeText(std::FILE* file, const std::string& text);

// Whether `file` is a terminal (on Windows a console) that a person reads.
bool isTerminal(std::FILE* file);

// How many characters a line of the terminal holds; 0 when it cannot be told.
unsigned terminalWidth(std::FILE* file);
