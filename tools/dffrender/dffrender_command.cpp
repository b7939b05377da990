#include "tools/dffrender/dffrender_command.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/eight_bit_text.h"
#include "pictures/clump_file.h"
#include "pictures/contact_sheet.h"
#include "pictures/png_writer.h"
#include "render/clump_renderer.h"
#include "tools/common/command_line.h"

namespace {

const char kUsage[] =
    "usage: dffrender FILE.dff -o OUT.png [OPTIONS]\n"
    "       dffrender --sheet -o SHEET.png [--columns N] [OPTIONS] FILE.dff...\n";

const char kHelp[] =
    "usage: dffrender FILE.dff -o OUT.png [OPTIONS]\n"
    "       dffrender --sheet -o SHEET.png [--columns N] [OPTIONS] FILE.dff...\n"
    "Draws the clump of a RenderWare model file as a PNG picture, or a contact sheet\n"
    "of many files: one picture per clump, in the order given, its file's name under it.\n"
    "\n"
    "  -o FILE              the PNG file to write\n"
    "  --size N             pictures of N x N pixels, 16 to 4096\n"
    "                       (default: 512, and 256 on a sheet)\n"
    "  --view VIEW          front, back, left, right, top or iso (default: iso)\n"
    "  --wire               draw the edges of the triangles over the surfaces\n"
    "  --bones              draw the frame hierarchy over the model\n"
    "  --z-up               the model is stored with +Z up: turn it upright\n"
    "  --background COLOUR  RRGGBB in hex, or transparent (default: DDE1E6)\n"
    "  --sheet              draw a contact sheet of every FILE\n"
    "  --columns N          pictures in a row of the sheet (default: as many as make\n"
    "                       it square); a row is at most 16384 pixels wide\n"
    "  --help               show this help\n"
    "  --version            show the version\n"
    "\n"
    "A file that does not read, or whose picture cannot be drawn, is reported as\n"
    "\"dffrender: FILE: MESSAGE\"; on a sheet it gets a tile with the message, and the\n"
    "other files follow. Exit status: 0 when every picture was drawn and written, 1\n"
    "when any failed, 2 for bad arguments.\n";

constexpr uint32_t kSheetTileSize = 256;

// For a failure without a message of its own.
constexpr char kUnreadable[] = "the model does not read";

struct NamedView {
    const char* name;
    RenderView view;
};
constexpr NamedView kViews[] = {
    {"front", RenderView::kFront}, {"back", RenderView::kBack}, {"left", RenderView::kLeft},
    {"right", RenderView::kRight}, {"top", RenderView::kTop},   {"iso", RenderView::kIso},
};

struct Options {
    RenderOptions render;
    bool sizeGiven = false;
    bool sheet = false;
    uint32_t columns = 0;  // 0: as many as make the sheet square
    std::string output;
    std::vector<std::string> files;
    bool help = false;
    bool version = false;
};

// A whole decimal number from `low` to `high`, nothing else.
bool parseNumber(const std::string& text, uint32_t low, uint32_t high, uint32_t& value) {
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const unsigned long number = std::strtoul(text.c_str(), nullptr, 10);
    if (number < low || number > high) {
        return false;
    }
    value = static_cast<uint32_t>(number);
    return true;
}

bool parseView(const std::string& text, RenderView& view) {
    for (const NamedView& named : kViews) {
        if (text == named.name) {
            view = named.view;
            return true;
        }
    }
    return false;
}

// RRGGBB (a leading '#' allowed, as colours are often copied with it), or "transparent".
bool parseBackground(std::string text, ColorRGBA& colour) {
    if (text == "transparent") {
        colour = {0, 0, 0, 0};
        return true;
    }
    if (!text.empty() && text[0] == '#') {
        text.erase(0, 1);
    }
    if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        return false;
    }
    const unsigned long rgb = std::strtoul(text.c_str(), nullptr, 16);
    colour = {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
              static_cast<uint8_t>(rgb), 0xFF};
    return true;
}

// Returns false, with the reason, for arguments that make no command.
bool parse(const std::vector<std::string>& arguments, Options& options, std::string& problem) {
    bool onlyFiles = false;
    bool columnsGiven = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (onlyFiles || argument.empty() || argument[0] != '-' || argument == "-") {
            options.files.push_back(argument);
            continue;
        }
        // "--name VALUE" or "--name=VALUE"; "-o FILE" or "-oFILE".
        std::string name = argument;
        std::string value;
        bool hasValue = false;
        const size_t equals = argument.find('=');
        if (argument.compare(0, 2, "--") == 0 && equals != std::string::npos) {
            name = argument.substr(0, equals);
            value = argument.substr(equals + 1);
            hasValue = true;
        } else if (argument.compare(0, 2, "-o") == 0 && argument.size() > 2) {
            name = "-o";
            value = argument.substr(2);
            hasValue = true;
        }
        const auto takeValue = [&]() {
            if (!hasValue && i + 1 < arguments.size()) {
                value = arguments[++i];
                hasValue = true;
            }
            return hasValue;
        };
        if (name == "--") {
            onlyFiles = true;
        } else if (name == "--help" || name == "-h") {
            options.help = true;
        } else if (name == "--version") {
            options.version = true;
        } else if (name == "--wire") {
            options.render.wire = true;
        } else if (name == "--bones") {
            options.render.bones = true;
        } else if (name == "--z-up") {
            options.render.zUp = true;
        } else if (name == "--sheet") {
            options.sheet = true;
        } else if (name == "-o") {
            if (!takeValue() || value.empty()) {
                problem = "-o needs a file";
                return false;
            }
            options.output = value;
        } else if (name == "--size") {
            if (!takeValue() || !parseNumber(value, ClumpRenderer::kMinSize,
                                             ClumpRenderer::kMaxSize, options.render.size)) {
                problem = "--size needs a number of pixels from 16 to 4096";
                return false;
            }
            options.sizeGiven = true;
        } else if (name == "--view") {
            if (!takeValue() || !parseView(value, options.render.view)) {
                problem = "--view needs one of front, back, left, right, top, iso";
                return false;
            }
        } else if (name == "--background") {
            if (!takeValue() || !parseBackground(value, options.render.background)) {
                problem = "--background needs RRGGBB or transparent";
                return false;
            }
        } else if (name == "--columns") {
            if (!takeValue() || !parseNumber(value, 1, SheetLayout::kMaxWidth, options.columns)) {
                problem = "--columns needs a number of pictures from 1 up";
                return false;
            }
            columnsGiven = true;
        } else {
            problem = "unknown option " + escapeControlCharacters(argument);
            return false;
        }
    }
    if (options.help || options.version) {
        return true;
    }
    if (options.files.empty()) {
        problem = "no input file";
        return false;
    }
    if (options.output.empty()) {
        problem = "no output file: -o OUT.png";
        return false;
    }
    if (!options.sheet) {
        if (options.files.size() > 1) {
            problem = "one FILE.dff at a time; --sheet draws several";
            return false;
        }
        if (columnsGiven) {
            problem = "--columns is for --sheet";
            return false;
        }
        return true;
    }
    if (!options.sizeGiven) {
        options.render.size = kSheetTileSize;
    }
    const uint32_t most = SheetLayout::mostColumns(options.render.size);
    if (options.columns > most) {
        problem = "a sheet row of " + std::to_string(options.columns) + " pictures of " +
                  std::to_string(options.render.size) + " pixels is wider than " +
                  std::to_string(SheetLayout::kMaxWidth) + " pixels; at most " +
                  std::to_string(most) + " fit";
        return false;
    }
    return true;
}

class Command {
  public:
    Command(const Options& chosen, std::FILE* errStream, bool utf8)
        : options(chosen), err(errStream), utf8Terminal(utf8) {}

    int run() {
        std::unique_ptr<ClumpRenderer> renderer;
        try {
            renderer = std::make_unique<ClumpRenderer>();
        } catch (...) {
            std::fprintf(err, "dffrender: %s\n", currentFailure(utf8Terminal, "").c_str());
            return kDffrenderFailure;
        }
        return options.sheet ? drawSheet(*renderer) : drawOne(*renderer);
    }

  private:
    int drawOne(ClumpRenderer& renderer) {
        const std::string& path = options.files.front();
        RgbaImage picture;
        try {
            picture = ClumpFile(path.c_str()).draw(0, renderer, options.render);
        } catch (...) {
            return failed(path);
        }
        try {
            writePngFile(options.output.c_str(), picture, options.render.background.alpha == 0);
        } catch (...) {
            return failed(options.output);
        }
        return kDffrenderSuccess;
    }

    int drawSheet(ClumpRenderer& renderer) {
        // The clumps of every file are counted first: the file's height comes before its
        // first row. A file that cannot be opened gets one tile, for its message.
        std::vector<uint32_t> clumps;
        for (const std::string& path : options.files) {
            uint32_t count = 1;
            try {
                count = ClumpFile(path.c_str()).clumpCount();
            } catch (...) {
            }
            clumps.push_back(count);
        }
        uint32_t tiles = 0;
        for (uint32_t count : clumps) {
            tiles += count;
        }
        const uint32_t size = options.render.size;
        const SheetLayout layout(
            tiles, options.columns != 0 ? options.columns : SheetLayout::squareColumns(tiles, size),
            size);
        int status = kDffrenderSuccess;
        try {
            ContactSheet sheet(options.output.c_str(), layout, options.render.background);
            for (size_t f = 0; f < options.files.size(); ++f) {
                if (!drawFile(renderer, sheet, options.files[f], clumps[f])) {
                    status = kDffrenderFailure;
                }
            }
            sheet.commit();
            if (!sheet.labelled()) {
                std::fprintf(err, "dffrender: warning: no font found: the sheet has no labels\n");
            }
        } catch (...) {
            return failed(options.output);
        }
        return status;
    }

    // The tiles of one file; false when any failed.
    bool drawFile(ClumpRenderer& renderer, ContactSheet& sheet, const std::string& path,
                  uint32_t clumps) {
        std::unique_ptr<ClumpFile> file;
        bool good = true;
        for (uint32_t c = 0; c < clumps; ++c) {
            const std::string label = sheetLabel(path, c, clumps);
            RgbaImage picture;
            std::string failure;
            try {
                if (!file) {
                    file = std::make_unique<ClumpFile>(path.c_str());
                }
                picture = file->draw(c, renderer, options.render);
            } catch (...) {
                failed(path);
                // The picture shows Unicode whatever the terminal.
                failure = currentFailure(true, kUnreadable);
                good = false;
            }
            if (failure.empty()) {
                sheet.add(picture, label);
            } else {
                sheet.addFailure(failure, label);
            }
        }
        return good;
    }

    // Says what is being handled as the failure of `file`; call inside a catch block.
    int failed(const std::string& file) {
        std::fprintf(err, "dffrender: %s: %s\n", shownText(file.c_str(), utf8Terminal).c_str(),
                     currentFailure(utf8Terminal, kUnreadable).c_str());
        return kDffrenderFailure;
    }

    const Options& options;
    std::FILE* err;
    bool utf8Terminal;
};

}  // namespace

int runDffrender(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err,
                 bool utf8Terminal) {
    Options options;
    std::string problem;
    if (!parse(arguments, options, problem)) {
        std::fprintf(err, "dffrender: %s\n%s", problem.c_str(), kUsage);
        return kDffrenderUsageError;
    }
    if (options.help) {
        return printInformation("dffrender", kHelp, out, err);
    }
    if (options.version) {
        return printInformation("dffrender", versionLine("dffrender").c_str(), out, err);
    }
    return Command(options, err, utf8Terminal).run();
}
