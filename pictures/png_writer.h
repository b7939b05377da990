// PngWriter: pictures as PNG data, through libpng, onto any output stream, or as the bytes of
// a file (pngBytes) for whoever writes it. Files of pictures are written by writePngFile
// (pictures/png_file.h), apart from this: the picture module of mdl2dff --preview encodes
// its pictures here and leaves every file to the program.
//
// The data is 8 bits per channel, RGBA when the picture may be transparent and RGB (its
// alpha dropped) when not. Rows go out as they come, so a picture far larger than what is
// held at once (a contact sheet) is written in bands.
#pragma once

#include <cstdint>
#include <exception>
#include <vector>

#include "core/rgba_image.h"

class RsOutStream;

struct png_struct_def;
struct png_info_def;

class PngWriter {
  public:
    // Writes the PNG header of a picture of this size. Failures of the stream pass through
    // as they are; libpng's own as "failed to write PNG data: %s", with its reason.
    PngWriter(RsOutStream& out, uint32_t width, uint32_t height, bool alpha);
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;
    ~PngWriter();

    // The next rows of the picture: all of `band`, which is as wide as the picture.
    void writeRows(const RgbaImage& band);
    // After the last row: the end of the data.
    void finish();

  private:
    template <typename Step>
    void guarded(const Step& step);

    static void onError(png_struct_def* png, const char* message);
    static void onWarning(png_struct_def* png, const char* message);
    static void onWrite(png_struct_def* png, unsigned char* data, size_t length);
    static void onFlush(png_struct_def* png);

    RsOutStream& out;
    png_struct_def* png = nullptr;
    png_info_def* info = nullptr;
    // What failed inside libpng's calls, which can only leave them by longjmp: the stream's
    // exception, or libpng's message.
    std::exception_ptr streamFailure;
    char reason[128] = "";
};

// The picture as the bytes of a PNG file. Fails with libpng's failures, as PngWriter does.
std::vector<unsigned char> pngBytes(const RgbaImage& image, bool alpha);
