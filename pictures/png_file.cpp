#include "pictures/png_file.h"

#include "pictures/png_writer.h"

void writePngFile(const char* path, const RgbaImage& image, bool alpha, OutputPath kind) {
    RsReplacingFileOutStream file(path, kind);
    PngWriter png(file, image.width, image.height, alpha);
    png.writeRows(image);
    png.finish();
    file.commit();
}
