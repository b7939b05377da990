// What the command-line programs need of the platform before they run: their arguments
// as the file layer takes paths, and a terminal that shows what they print.
#pragma once

#include <string>
#include <vector>

// The arguments after the program's name. On Windows they come from the wide command line,
// in UTF-8: the narrow argv holds only what the ANSI code page can, and a path with other
// characters would arrive with question marks in it. Elsewhere they are argv as it is.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// Sets up the terminal for the program's output and tells whether it shows UTF-8. On
// Windows the console is switched to UTF-8 for the program's lifetime (and back at exit),
// since the program's paths and names are UTF-8; elsewhere the locale's character set says.
bool prepareTerminal();
