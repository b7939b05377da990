// The names of the files that the programs and the window make from model names: the same
// name on every platform, and only names that every platform can hold.
//
// A model name is 8-bit text of the game's code page, Windows-1252, whatever bytes it holds
// (a name that happens to be valid UTF-8 is still read byte by byte, so that Linux and
// Windows give one file the same name). From it, in this order:
//   1. each byte becomes its Windows-1252 character in UTF-8; the five bytes that have none
//      there (0x81, 0x8D, 0x8F, 0x90, 0x9D) become '_';
//   2. each byte below 0x20, 0x7F, and each of / \ < > : " | ? * becomes '_': no name reaches
//      outside its folder, hides in a listing, or is refused by Windows;
//   3. each '.' or space at the end becomes '_': Windows drops them, so that "a." and "a"
//      would meet;
//   4. when the part before the first '.' is, in any case, one of Windows' device names
//      (CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9, their forms with the superscripts
//      ¹ ² ³, CONIN$, CONOUT$), a '_' follows it: "CON" gives "CON_.dff", "nul.txt"
//      "nul_.txt.dff";
//   5. "." and the extension follow. The empty name gives ".dff".
#pragma once

#include <string>

#include "core/rs_string.h"

// The extension of the model files the run writes.
inline constexpr char kModelExtension[] = "dff";

// "<name>.<extension>" for a model name, by the rules above.
RsString outputFileNameFor(const RsString& modelName, const char* extension = kModelExtension);

// "<directory>/<file name>" (no second separator after one that ends the directory); an
// empty (or null) directory is the current folder, giving the file name alone.
RsString outputPathFor(const char* directory, const RsString& modelName,
                       const char* extension = kModelExtension);

// The file beside a model file that holds more of it: "DIR/NAME.<extension>" for
// "DIR/NAME.dff", and any other path with ".<extension>" added.
RsString besideModelPath(const RsString& modelPath, const char* extension);

// The name a program gives the file it makes of the model file at `path` in a folder of its
// choosing: the file's own name without its ".dff" (in any case) or else its extension, then
// ".<extension>" ("Hero.glb" of "models/Hero.DFF"), so that the model without a name, ".dff",
// gives ".<extension>" as besideModelPath names the files beside it.
std::string outputNameOfModelFile(const std::string& path, const char* extension);
