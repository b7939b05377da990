#include "pictures/contact_sheet.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "core/eight_bit_text.h"
#include "core/file_paths.h"
#include "core/messages.h"
#include "stream/file_system.h"

namespace {

// The tile of a file that failed: a pale red, its message in a deep one.
constexpr ColorRGBA kFailureTile{0xF4, 0xDA, 0xDA, 0xFF};
constexpr ColorRGBA kFailureInk{0x8C, 0x1D, 0x1D, 0xFF};

uint32_t gapFor(uint32_t tileSize) {
    return std::max<uint32_t>(4, tileSize / 16);
}

ColorRGBA canvasFor(ColorRGBA background) {
    if (background.alpha == 0) {
        return {0, 0, 0, 0};
    }
    // 23/25 is 92 percent: white, 255, becomes 234.
    const auto darker = [](uint8_t c) { return static_cast<uint8_t>(c * 23 / 25); };
    return {darker(background.red), darker(background.green), darker(background.blue), 0xFF};
}

// Dark labels on a light canvas (and on a transparent one: pages are mostly light), light
// ones on a dark canvas.
ColorRGBA inkFor(ColorRGBA canvas) {
    // The weights add up to 1000, so the result stays within 0 to 255.
    const unsigned luma = (299u * canvas.red + 587u * canvas.green + 114u * canvas.blue) / 1000u;
    return canvas.alpha == 0 || luma >= 128 ? ColorRGBA{0x2B, 0x2E, 0x33, 0xFF}
                                            : ColorRGBA{0xEC, 0xEE, 0xF0, 0xFF};
}

// Does not clip: the square must lie inside the image.
void fill(RgbaImage& image, uint32_t left, uint32_t top, uint32_t size, ColorRGBA colour) {
    for (uint32_t y = top; y < top + size; ++y) {
        uint8_t* pixel = image.row(y) + size_t{left} * 4;
        for (uint32_t x = 0; x < size; ++x, pixel += 4) {
            pixel[0] = colour.red;
            pixel[1] = colour.green;
            pixel[2] = colour.blue;
            pixel[3] = colour.alpha;
        }
    }
}

}  // namespace

std::vector<std::string> sheetNames(const std::vector<std::string>& paths) {
    // Each path as its folders and its name.
    std::vector<std::vector<std::string>> folders(paths.size());
    std::vector<size_t> shownFrom(paths.size());  // the first folder a name shows
    std::map<std::string, std::vector<size_t>> byName;
    for (size_t i = 0; i < paths.size(); ++i) {
        const std::string& path = paths[i];
        size_t start = 0;
        for (size_t end = 0; end < fileNameStart(path); ++end) {
            if (isPathSeparator(path[end])) {
                folders[i].push_back(path.substr(start, end - start));
                start = end + 1;
            }
        }
        shownFrom[i] = folders[i].size();
        byName[path.substr(fileNameStart(path))].push_back(i);
    }
    for (const auto& [name, files] : byName) {
        // The folders that all files of this name lie in are the same for each.
        size_t shared = folders[files.front()].size();
        for (size_t file : files) {
            size_t same = 0;
            while (same < shared && same < folders[file].size() &&
                   folders[file][same] == folders[files.front()][same]) {
                ++same;
            }
            shared = same;
        }
        if (files.size() > 1) {
            for (size_t file : files) {
                shownFrom[file] = shared;
            }
        }
    }
    std::vector<std::string> names;
    for (size_t i = 0; i < paths.size(); ++i) {
        std::string name;
        for (size_t f = shownFrom[i]; f < folders[i].size(); ++f) {
            name += folders[i][f] + kPathSeparator;
        }
        name += paths[i].substr(fileNameStart(paths[i]));
        names.push_back(escapeControlCharacters(displayableUtf8(name.c_str())));
    }
    return names;
}

std::string sheetLabel(const std::string& name, uint32_t clump, uint32_t clumps) {
    return clumps > 1 ? name + " #" + std::to_string(clump + 1) : name;
}

// The row count uses the clamped column count, which is declared and so initialised before it. 10
// tiles in 4 columns give (10 + 3) / 4 = 3 rows; tile size 256 gives a font of 16 and a label
// height of 28.
SheetLayout::SheetLayout(uint32_t tileCount, uint32_t columnCount, uint32_t size)
    : tiles(tileCount),
      columns(std::max<uint32_t>(1, columnCount)),
      rows((tileCount + columns - 1) / columns),
      tileSize(size),
      gap(gapFor(size)),
      fontSize(std::clamp<uint32_t>(size / 16, 10, 28)),
      labelHeight(fontSize * 7 / 4) {}

uint32_t SheetLayout::mostColumns(uint32_t tileSize) {
    const uint32_t gap = gapFor(tileSize);
    // One gap comes off first because n columns need n + 1 gaps: for tile size 256, (16384 - 16) /
    // 272 = 60.
    return std::max<uint32_t>(1, (kMaxWidth - gap) / (tileSize + gap));
}

uint32_t SheetLayout::squareColumns(uint32_t tiles, uint32_t tileSize) {
    const auto side = static_cast<uint32_t>(std::ceil(std::sqrt(static_cast<double>(tiles))));
    return std::clamp<uint32_t>(side, 1, mostColumns(tileSize));
}

ContactSheet::ContactSheet(const char* path, const SheetLayout& sheetLayout, ColorRGBA background,
                           OutputPath kind)
    : layout(sheetLayout),
      canvas(canvasFor(background)),
      ink(inkFor(canvas)),
      file(path, kind),
      png(file, layout.width(), layout.height(), background.alpha == 0),
      font(layout.fontSize),
      row(layout.width(), layout.rowHeight(), canvas) {}

uint32_t ContactSheet::nextLeft() const {
    // The image height is already fixed, so a tile beyond the grid is refused.
    if (added >= layout.columns * layout.rows) {
        throwMessage(msg::kUnexpectedError);
    }
    return layout.gap + (added % layout.columns) * (layout.tileSize + layout.gap);
}

void ContactSheet::add(const RgbaImage& picture, const std::string& text) {
    // The copy below neither scales nor clips, so another size would overrun the tile.
    if (picture.width != layout.tileSize || picture.height != layout.tileSize) {
        throwMessage(msg::kUnexpectedError);
    }
    const uint32_t left = nextLeft();
    for (uint32_t y = 0; y < picture.height; ++y) {
        std::copy(picture.row(y), picture.row(y) + size_t{picture.width} * 4,
                  row.row(layout.gap + y) + size_t{left} * 4);
    }
    label(text, left);
    tileDone();
}

void ContactSheet::addFailure(const std::string& message, const std::string& text) {
    const uint32_t left = nextLeft();
    fill(row, left, layout.gap, layout.tileSize, kFailureTile);
    const uint32_t margin = layout.gap;
    const uint32_t lineHeight = std::max<uint32_t>(1, font.lineHeight());
    const uint32_t room = layout.tileSize > 2 * margin ? layout.tileSize - 2 * margin : 0;
    // The line limit keeps the text block no taller than the room, so the subtraction that centres
    // it cannot wrap.
    const std::vector<std::u32string> lines =
        font.wrapped(utf8CodePoints(message), room, room / lineHeight);
    // The message in the middle of the tile.
    auto top = static_cast<int32_t>(layout.gap + (layout.tileSize - lines.size() * lineHeight) / 2);
    for (const std::u32string& line : lines) {
        font.draw(row, static_cast<int32_t>(left + margin), top, line, kFailureInk);
        top += static_cast<int32_t>(lineHeight);
    }
    label(text, left);
    tileDone();
}

void ContactSheet::label(const std::string& text, uint32_t left) {
    // The fitted text is never wider than the tile, which keeps the unsigned centring below from
    // wrapping.
    const std::u32string shown = font.fitted(utf8CodePoints(text), layout.tileSize);
    const uint32_t width = font.width(shown);
    const uint32_t top = layout.gap + layout.tileSize +
                         (layout.labelHeight - std::min(layout.labelHeight, font.lineHeight())) / 2;
    font.draw(row, static_cast<int32_t>(left + (layout.tileSize - width) / 2),
              static_cast<int32_t>(top), shown, ink);
}

void ContactSheet::tileDone() {
    ++added;
    if (added % layout.columns == 0) {
        writeRow();
    }
}

void ContactSheet::writeRow() {
    png.writeRows(row);
    ++rowsWritten;
    // A fresh buffer keeps the old tiles out of the next row and leaves places without a tile in
    // canvas colour.
    row = RgbaImage(layout.width(), layout.rowHeight(), canvas);
}

void ContactSheet::commit() {
    if (added % layout.columns != 0) {
        writeRow();
    }
    while (rowsWritten < layout.rows) {
        writeRow();
    }
    // Each row carries only the gap above it; this last strip completes the height given to the
    // PNG writer.
    png.writeRows(RgbaImage(layout.width(), layout.gap, canvas));
    png.finish();
    file.commit();
}
