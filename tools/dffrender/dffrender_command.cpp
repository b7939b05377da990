#include "tools/dffrender/dffrender_command.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "core/eight_bit_text.h"
#include "core/file_names.h"
#include "core/file_paths.h"
#include "pictures/clump_file.h"
#include "pictures/contact_sheet.h"
#include "pictures/png_file.h"
#include "render/clump_renderer.h"
#include "render/render_textures.h"
#include "stream/file_system.h"
#include "stream/run_inputs.h"
#include "tools/common/command_line.h"
#include "tools/common/command_output.h"
#include "tools/common/common_messages.h"
#include "tools/common/input_files.h"
#include "tools/common/output_folders.h"
#include "tools/common/output_names.h"
#include "tools/common/texture_options.h"
#include "tools/common/wildcards.h"
#include "tools/dffrender/dffrender_messages.h"

namespace {

// Used with --sheet when no --size was given; a single picture keeps the default of RenderOptions
// instead.
constexpr uint32_t kSheetTileSize = 256;

// A FOLDER gives its model files.
const InputKind kModelFiles = {".dff", "draws"};

struct NamedView {
    const char* name;
    RenderView view;
};
constexpr NamedView kViews[] = {
    {"front", RenderView::kFront}, {"back", RenderView::kBack}, {"left", RenderView::kLeft},
    {"right", RenderView::kRight}, {"top", RenderView::kTop},   {"iso", RenderView::kIso},
};

enum Option {
    kOutput,
    kRecursive,
    kSize,
    kView,
    kWire,
    kBones,
    kZUp,
    kBackground,
    kSheet,
    kColumns,
};

const ProgramDescription kProgram = {
    "dffrender",
    msg::dffrender::kUsage,
    msg::dffrender::kHelp,
    {
        {kOutput, 'o', "output", msg::dffrender::kNeedsFile},
        {kRecursive, 'r', "recursive", nullptr},
        {kSize, 0, "size", msg::dffrender::kNeedsSize},
        {kView, 0, "view", msg::dffrender::kNeedsView},
        {kWire, 0, "wire", nullptr},
        {kBones, 0, "bones", nullptr},
        {kZUp, 0, "z-up", nullptr},
        {kBackground, 0, "background", msg::dffrender::kNeedsBackground},
        {kSheet, 0, "sheet", nullptr},
        {kColumns, 0, "columns", msg::dffrender::kNeedsColumns},
        kTexturesRow,
        kTxdRow,
    },
};

struct Options {
    RenderOptions render;
    bool sizeGiven = false;
    bool sheet = false;
    // Without --sheet: a picture per file into the folder -o names (OUT/NAME.png), for a
    // FOLDER or several files.
    bool pictures = false;
    bool recursive = false;
    uint32_t columns = 0;  // 0: as many as make the sheet square
    std::string output;
    TextureSource textures;
    std::vector<std::string> files;
};

// A whole decimal number from `low` to `high`, nothing else.
bool parseNumber(const std::string& text, uint32_t low, uint32_t high, uint32_t& value) {
    // Nine digits are at most 999999999, so the number fits 32 bits and strtoul cannot overflow.
    // Accepting digits alone also shuts out the signs and leading spaces that strtoul would take:
    // it would turn "-1" into a huge number. Leading zeros pass, so "0064" is 64.
    if (text.empty() || text.size() > 9 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    const unsigned long number = std::strtoul(text.c_str(), nullptr, 10);
    if (number < low || number > high) {
        return false;
    }
    // Written only on success, so a refused text leaves the caller's value as it was.
    value = static_cast<uint32_t>(number);
    return true;
}

bool parseView(const std::string& text, RenderView& view) {
    // The match is exact, capitals included: "Front" is refused.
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
    // Only one '#' is dropped, so "##ff8000" still has seven characters and fails the length
    // check.
    if (!text.empty() && text[0] == '#') {
        text.erase(0, 1);
    }
    if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        return false;
    }
    const unsigned long rgb = std::strtoul(text.c_str(), nullptr, 16);
    // Each cast keeps the lowest eight bits. For "ff8000" the shift by 16 gives 0xFF, the shift by
    // 8 gives 0xFF80, cut to 0x80, and the last cast gives 0x00. The alpha is full, so only
    // "transparent" yields alpha 0.
    colour = {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
              static_cast<uint8_t>(rgb), 0xFF};
    return true;
}

// Takes the values of the options; false, with the reason, for options that make no command.
bool takeOptions(const ParsedCommandLine& parsed, Options& options, std::string& problem) {
    bool columnsGiven = false;
    for (const GivenOption& option : parsed.options) {
        bool good = true;
        switch (option.id) {
            case kOutput:
                options.output = option.value;
                break;
            case kRecursive:
                options.recursive = true;
                break;
            case kSize:
                good = parseNumber(option.value, ClumpRenderer::kMinSize, ClumpRenderer::kMaxSize,
                                   options.render.size);
                options.sizeGiven = true;
                break;
            case kView:
                good = parseView(option.value, options.render.view);
                break;
            case kWire:
                options.render.wire = true;
                break;
            case kBones:
                options.render.bones = true;
                break;
            case kZUp:
                options.render.zUp = true;
                break;
            case kBackground:
                good = parseBackground(option.value, options.render.background);
                break;
            case kSheet:
                options.sheet = true;
                break;
            case kColumns:
                good = parseNumber(option.value, 1, SheetLayout::kMaxWidth, options.columns);
                columnsGiven = true;
                break;
            default:
                options.textures.take(option);
                break;
        }
        if (!good) {
            problem = optionNeeds(option);
            return false;
        }
    }
    options.files = parsed.operands;
    if (options.output.empty()) {
        problem = msg::dffrender::kNoOutputFile.text;
        return false;
    }
    problem = options.textures.problem();
    if (!problem.empty()) {
        return false;
    }
    if (!options.sheet) {
        fileSystem::FileStatus status;
        const std::string& only = options.files.front();
        options.pictures = options.files.size() > 1 || isWildcardPattern(only) ||
                           (only != "-" && fileSystem::status(only.c_str(), status) &&
                            status.kind == fileSystem::FileKind::kFolder);
        // "a.dff b.dff -o all.png" asks for a sheet, not for a folder of that name.
        if (options.pictures && hasExtension(options.output, ".png")) {
            problem = msg::dffrender::kOutputIsAPicture.text;
            return false;
        }
        if (columnsGiven) {
            problem = msg::dffrender::kColumnsWithoutSheet.text;
            return false;
        }
        return true;
    }
    if (!options.sizeGiven) {
        options.render.size = kSheetTileSize;
    }
    const uint32_t most = SheetLayout::mostColumns(options.render.size);
    if (options.columns > most) {
        problem = formatMessage(msg::dffrender::kRowTooWide, options.columns, options.render.size,
                                SheetLayout::kMaxWidth, most)
                      .text();
        return false;
    }
    return true;
}

class Command {
  public:
    Command(const Options& chosen, CommandOutput& shown)
        : options(chosen), render(chosen.render), output(shown) {}

    int run() {
        std::unique_ptr<ClumpRenderer> renderer;
        if (!options.textures.read(textures, output, "")) {
            return kDffrenderFailure;
        }
        if (!options.textures.folder.empty() || !options.textures.dictionary.empty()) {
            render.textures = &textures;
        }
        try {
            renderer = std::make_unique<ClumpRenderer>();
        } catch (...) {
            output.say(currentFailure(output.utf8(), ""));
            return kDffrenderFailure;
        }
        if (options.sheet) {
            return drawSheet(*renderer);
        }
        return options.pictures ? drawEach(*renderer) : drawOne(*renderer);
    }

  private:
    // A picture per file, OUT/NAME.png, the tree of the folders mirrored below OUT.
    int drawEach(ClumpRenderer& renderer) {
        int status = kDffrenderSuccess;
        OutputNames written;
        // No picture replaces a file it is drawn from.
        const RunInputFiles inputs(options.files, kModelFiles, options.recursive, output);
        output.startProgress(inputs.files().size());
        for (size_t i = 0; i < inputs.files().size(); ++i) {
            const InputFile& input = inputs.files()[i];
            output.progress(i, output.shownPath(input.path));
            const std::string shownFile = output.shownPath(input.path);
            if (!input.problem.empty()) {
                output.about(shownFile, output.shown(input.problem));
                status = kDffrenderFailure;
                continue;
            }
            const std::string folder = outputFolderOf(options.output, input);
            const std::string picturePath =
                joinedPath(folder, outputNameOfModelFile(input.path, "png"));
            RgbaImage picture;
            try {
                picture = ClumpFile(input.path.c_str()).draw(0, renderer, render);
                textureProblems(input.path);
            } catch (...) {
                status = failed(shownFile);
                continue;
            }
            const std::string folderProblem = prepareOutputFolder(folder, output);
            if (!folderProblem.empty()) {
                output.about(shownFile, folderProblem);
                status = kDffrenderFailure;
                continue;
            }
            try {
                writePngFile(picturePath.c_str(), picture, options.render.background.alpha == 0,
                             OutputPath::kMadeByProgram);
            } catch (...) {
                status = failed(shownFile);
                continue;
            }
            written.claim(picturePath, input.path, shownFile, output);
            output.written(picturePath);
        }
        output.endProgress();
        return status;
    }

    int drawOne(ClumpRenderer& renderer) {
        const std::string& path = options.files.front();
        RsRunInputs runInputs;
        runInputs.add(path.c_str());
        RgbaImage picture;
        try {
            picture = ClumpFile(path.c_str()).draw(0, renderer, render);
            textureProblems(path);
        } catch (...) {
            return failed(output.shownPath(path));
        }
        try {
            writePngFile(options.output.c_str(), picture, options.render.background.alpha == 0,
                         OutputPath::kNamedByUser);
        } catch (...) {
            return failed(output.shownPath(options.output));
        }
        writtenByUser();
        return kDffrenderSuccess;
    }

    int drawSheet(ClumpRenderer& renderer) {
        // The clumps of every file are counted first: the file's height comes before its
        // first row. A file that cannot be opened gets one tile, for its message.
        std::vector<std::string> files;
        int status = kDffrenderSuccess;
        const RunInputFiles given(options.files, kModelFiles, options.recursive, output);
        for (const InputFile& input : given.files()) {
            if (input.problem.empty()) {
                files.push_back(input.path);
            } else {
                output.about(output.shownPath(input.path), output.shown(input.problem));
                status = kDffrenderFailure;
            }
        }
        std::vector<uint32_t> clumps;
        for (const std::string& path : files) {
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
        try {
            ContactSheet sheet(options.output.c_str(), layout, options.render.background,
                               OutputPath::kNamedByUser);
            const std::vector<std::string> names = sheetNames(files);
            output.startProgress(files.size());
            for (size_t f = 0; f < files.size(); ++f) {
                output.progress(f, output.shownPath(files[f]));
                if (!drawFile(renderer, sheet, files[f], names[f], clumps[f])) {
                    status = kDffrenderFailure;
                }
            }
            output.endProgress();
            sheet.commit();
            if (!sheet.labelled()) {
                output.say(msg::dffrender::kNoFont.text);
            }
        } catch (...) {
            return failed(output.shownPath(options.output));
        }
        writtenByUser();
        return status;
    }

    // The tiles of one file, named `name` on the sheet; false when any failed.
    bool drawFile(ClumpRenderer& renderer, ContactSheet& sheet, const std::string& path,
                  const std::string& name, uint32_t clumps) {
        std::unique_ptr<ClumpFile> file;
        bool good = true;
        for (uint32_t c = 0; c < clumps; ++c) {
            const std::string label = sheetLabel(name, c, clumps);
            RgbaImage picture;
            std::string failure;
            try {
                if (!file) {
                    file = std::make_unique<ClumpFile>(path.c_str());
                }
                picture = file->draw(c, renderer, render);
                textureProblems(path);
            } catch (...) {
                failed(output.shownPath(path));
                // The picture shows Unicode whatever the terminal.
                failure = currentFailure(true, msg::common::kUnreadable.text);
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

    // The file -o named, but standard output, which holds the picture itself.
    void writtenByUser() {
        if (options.output != "-") {
            output.written(options.output);
        }
    }

    // What the textures of the pictures drawn for `file` lacked, each texture once in the run.
    void textureProblems(const std::string& file) {
        for (const std::string& problem : textures.takeProblems()) {
            output.about(output.shownPath(file), output.shown(problem));
        }
    }

    // Says what is being handled as the failure of `file` (shown); call inside a catch block.
    int failed(const std::string& file) {
        output.failed(file, msg::common::kUnreadable.text);
        return kDffrenderFailure;
    }

    const Options& options;
    RenderOptions render;     // the options', with the textures
    RenderTextures textures;  // none unless --textures or --txd
    CommandOutput& output;
};

int drawAll(const Options& options, CommandOutput& output) {
    const int status = Command(options, output).run();
    return output.outputReached() ? status : kDffrenderFailure;
}

}  // namespace

int runDffrender(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err,
                 bool utf8Terminal) {
    return runProgram(kProgram, arguments, out, err, utf8Terminal, takeOptions, drawAll);
}
