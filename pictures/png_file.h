// writePngFile: a picture in a PNG file, written the way every output file is
// (RsReplacingFileOutStream): the file appears complete or not at all, and a file it replaces
// stays until then.
#pragma once

#include "core/rgba_image.h"
#include "stream/replacing_file_out_stream.h"

// Writes the picture to `path`, replacing what is there only once the file is complete; a
// path the user named may be a device, a FIFO or "-" (RsReplacingFileOutStream).
void writePngFile(const char* path, const RgbaImage& image, bool alpha,
                  OutputPath kind = OutputPath::kMadeByProgram);
