// The extraction run: every model of one model file becomes a .dff file named after it in
// an output folder. The window's "extract" button and the mdl2dff converter both run it.
//
// The first failure ends the run with its RsString; files written for earlier models stay,
// and a file whose writing had begun keeps what was written.
#pragma once

#include <functional>

#include "core/rs_string.h"

// Called after each output file has been written and closed, with its path.
using WrittenFileListener = std::function<void(const RsString& path)>;

// Converts every model of `inputPath` into "<outputDirectory>/<name>.dff", in list order.
// Paths are 8-bit texts as the file system takes them.
void extractModels(const char* inputPath, const char* outputDirectory,
                   const WrittenFileListener& written = {});

// "<directory>/<name>.dff". The name comes from the model file, so it must not reach outside
// the folder: every '/' and '\' in it becomes '_'. Everything else is kept as it is, so an
// empty name gives "<directory>/.dff".
RsString outputPathFor(const char* directory, const RsString& modelName);
