// Texts for JSON, whose strings are Unicode, from the system's 8-bit texts.
#pragma once

#include <string>

// The bytes of a name stored in a file (a model's, a frame's, a texture's), which are in no
// particular code page, each as the character of the same number (U+0000 to U+00FF), in
// UTF-8: encoding the string as Latin-1 gives the bytes back.
std::string byteCharacters(const std::string& bytes);

// A path, which is the system's text (UTF-8 on Linux by convention, always on Windows here):
// as it stands when it is valid UTF-8, else its bytes as byteCharacters() gives them, so
// that no path is lost to JSON.
std::string pathCharacters(const std::string& path);
