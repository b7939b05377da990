// The reports that dffinfo prints about one file: readable text, or JSON for scripts.
//
// Names in the files are 8-bit bytes in no particular code page, so both forms keep them byte
// for byte rather than guess: the text report shows printable ASCII as it is and every other
// byte as \xNN; JSON strings give each byte as the character of the same number (U+0000 to
// U+00FF, escaped as \u00NN outside printable ASCII), so that encoding a string as Latin-1
// gives the stored bytes back. Names end at their first zero byte.
#pragma once

#include <string>

#include "tools/dffinfo_inspect.h"

// "name" with the escapes described above.
std::string quotedText(const std::string& bytes);
std::string jsonString(const std::string& bytes);

// The library version a header stamp stands for, as "3.6.0.3 build 0xffff", or the stamp in
// hex when it is in the old unpacked form.
std::string describeStamp(uint32_t stamp);

// The text report: the section tree, then (when the clump read) frames, geometries, atomics,
// lights and the clump's opaque data.
std::string formatText(const DffInspection& inspection, const std::string& fileName);

// The same as one JSON object; `error` holds the message when the clump did not read.
std::string formatJson(const DffInspection& inspection, const std::string& fileName);
// The JSON object for a file that could not even be loaded.
std::string formatJsonFailure(const std::string& fileName, const std::string& message);
