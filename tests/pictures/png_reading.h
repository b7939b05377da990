// PNG files read back for the tests, through libpng's simplified reader: a reader of its own,
// independent of how the tools write them.
#pragma once

#include <string>

#include "core/rgba_image.h"

struct PngFile {
    bool read = false;   // the file is a PNG that decodes whole
    bool alpha = false;  // it stores alpha
    RgbaImage image;     // as RGBA, whatever it stores
};

PngFile readPng(const std::string& path);
