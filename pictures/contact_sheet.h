// ContactSheet: many pictures in one PNG file, in a grid filled row by row, each with a label
// (the file's name) under it, written the safe way of writePngFile.
//
//   gap | picture | gap | picture | gap ...        each row of tiles:
//       | label   |     | label   |                gap, picture, label
//                                                  and a gap under the last row
//
// The height of a file is known before its first tile, so rows go to the file as soon as
// they are complete, and a sheet of thousands of pictures holds one row at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/element_types.h"
#include "core/rgba_image.h"
#include "pictures/label_font.h"
#include "pictures/png_writer.h"
#include "stream/replacing_file_out_stream.h"

// The names under the tiles of the files of one sheet, one for each of `paths`: each file's
// name without its folder, as a picture shows it (UTF-8 as it stands, anything else read as
// Windows-1252, control characters escaped); where files of several folders have one name,
// with the folders below the one they share, which tell them apart ("cars/taxi.dff" and
// "vans/taxi.dff" for game/cars/taxi.dff and game/vans/taxi.dff).
std::vector<std::string> sheetNames(const std::vector<std::string>& paths);

// The label of clump `clump` of a file named `name` (sheetNames) that holds `clumps`:
// numbered when the file holds several clumps.
std::string sheetLabel(const std::string& name, uint32_t clump, uint32_t clumps);

class SheetLayout {
  public:
    // A row of tiles is at most this wide, so that a mistyped --columns cannot ask for
    // gigabytes, and every image viewer still opens the file.
    static constexpr uint32_t kMaxWidth = 16384;

    SheetLayout(uint32_t tiles, uint32_t columns, uint32_t tileSize);

    // The most columns of this tile size that fit in kMaxWidth; at least 1.
    static uint32_t mostColumns(uint32_t tileSize);
    // The columns of a sheet as square as it can be, within kMaxWidth.
    static uint32_t squareColumns(uint32_t tiles, uint32_t tileSize);

    uint32_t width() const { return columns * (tileSize + gap) + gap; }
    uint32_t height() const { return rows * rowHeight() + gap; }
    uint32_t rowHeight() const { return gap + tileSize + labelHeight; }

    uint32_t tiles;
    uint32_t columns;
    uint32_t rows;
    uint32_t tileSize;
    uint32_t gap;
    uint32_t fontSize;
    uint32_t labelHeight;
};

class ContactSheet {
  public:
    // Starts the file at `path` (created beside it, put in place by commit()). `background`
    // is the pictures' own: the sheet is a shade darker around them, or transparent with
    // them.
    ContactSheet(const char* path, const SheetLayout& layout, ColorRGBA background,
                 OutputPath kind = OutputPath::kMadeByProgram);

    // The next tile: a picture of the layout's tile size, with its label (UTF-8, shown as it
    // stands, cut to the tile's width).
    void add(const RgbaImage& picture, const std::string& label);
    // The next tile: instead of a picture, the message of what went wrong.
    void addFailure(const std::string& message, const std::string& label);
    // After the last tile (tiles never added stay empty): the file is complete and put in
    // place.
    void commit();

    // False when the system has no font: the tiles then have no labels and no messages.
    bool labelled() const { return font.available(); }

  private:
    // Where the next tile's picture goes in the row being filled.
    uint32_t nextLeft() const;
    void label(const std::string& text, uint32_t left);
    void tileDone();
    void writeRow();

    SheetLayout layout;
    ColorRGBA canvas;
    ColorRGBA ink;  // of the labels
    RsReplacingFileOutStream file;
    PngWriter png;
    LabelFont font;
    RgbaImage row;
    uint32_t added = 0;
    uint32_t rowsWritten = 0;
};
