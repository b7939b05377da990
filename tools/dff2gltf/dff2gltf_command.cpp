#include "tools/dff2gltf/dff2gltf_command.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "core/eight_bit_text.h"
#include "gltf/clump_gltf.h"
#include "gltf/gltf_file.h"
#include "stream/file_system.h"
#include "stream/input_file.h"
#include "stream/run_inputs.h"
#include "tools/common/command_line.h"
#include "tools/common/common_messages.h"
#include "tools/common/input_files.h"
#include "tools/common/output_names.h"
#include "tools/dff2gltf/dff2gltf_messages.h"
#include "txd/texture_pictures.h"

namespace {

// A FOLDER gives its model files.
const InputKind kModelFiles = {".dff", "converts"};

enum Option { kOutput, kQuiet, kRecursive, kSeparate, kTextures, kTxd, kZUp };

const ProgramDescription kProgram = {
    "dff2gltf",
    msg::dff2gltf::kUsage,
    msg::dff2gltf::kHelp,
    {
        {kOutput, 'o', "output", msg::dff2gltf::kNeedsFolder},
        {kQuiet, 'q', "quiet", nullptr},
        {kRecursive, 'r', "recursive", nullptr},
        {kSeparate, 0, "separate", nullptr},
        {kTextures, 0, "textures", msg::dff2gltf::kNeedsFolder},
        {kTxd, 0, "txd", msg::common::kNeedsDictionary},
        {kZUp, 0, "z-up", nullptr},
    },
};

struct Options {
    std::string outputDirectory = ".";
    bool quiet = false;
    bool recursive = false;
    GltfLayout layout = GltfLayout::kBinary;
    std::string textureFolder;  // --textures
    std::string dictionary;     // --txd
    bool zUp = false;
    std::vector<std::string> files;
};

// False, with the usage error in `problem`, when the options do not go together.
bool takeOptions(const ParsedCommandLine& parsed, Options& options, std::string& problem) {
    for (const GivenOption& option : parsed.options) {
        switch (option.id) {
            case kOutput:
                options.outputDirectory = option.value;
                break;
            case kQuiet:
                options.quiet = true;
                break;
            case kRecursive:
                options.recursive = true;
                break;
            case kSeparate:
                options.layout = GltfLayout::kSeparate;
                break;
            case kTextures:
                options.textureFolder = option.value;
                break;
            case kTxd:
                options.dictionary = option.value;
                break;
            case kZUp:
                options.zUp = true;
                break;
        }
    }
    options.files = parsed.operands;
    // Which of two pictures of one name a material would get is no choice to make for the
    // user, and dffrender refuses the pair alike.
    if (!options.textureFolder.empty() && !options.dictionary.empty()) {
        problem = msg::common::kTexturesAndTxd.text;
        return false;
    }
    return true;
}

class Command {
  public:
    Command(const Options& chosen, TexturePictures pictures, std::FILE* outStream,
            std::FILE* errStream, bool utf8)
        : options(chosen),
          textures(std::move(pictures)),
          out(outStream),
          err(errStream),
          utf8Terminal(utf8) {}

    int run() {
        int status = kDff2gltfSuccess;
        if (!fileSystem::makeFolders(options.outputDirectory.c_str())) {
            std::fprintf(err, "dff2gltf: cannot create %s: %s\n",
                         shown(options.outputDirectory).c_str(), std::strerror(errno));
            return kDff2gltfFailure;
        }
        const std::vector<InputFile> inputs = collectInputFiles(
            options.files, kModelFiles, options.recursive,
            [this](const std::string& path, const std::string& text) {
                std::fprintf(err, "dff2gltf: %s: %s\n", shown(path).c_str(), shown(text).c_str());
            });
        // No output replaces a file the run is still to read, or has read.
        RsRunInputs runInputs;
        holdRunInputs(runInputs, inputs);
        for (const InputFile& input : inputs) {
            if (!convert(input)) {
                status = kDff2gltfFailure;
            }
        }
        if (!outputReached("dff2gltf", out, err, outError)) {
            status = kDff2gltfFailure;
        }
        return status;
    }

  private:
    std::string shown(const std::string& text) const {
        return shownText(text.c_str(), utf8Terminal);
    }

    void problem(const std::string& file, const std::string& text) {
        std::fprintf(err, "dff2gltf: %s: %s\n", shown(file).c_str(), text.c_str());
    }

    // Converts one file; false when it failed (the failure printed).
    bool convert(const InputFile& input) {
        const std::string& file = input.path;
        if (!input.problem.empty()) {
            problem(file, shown(input.problem));
            return false;
        }
        const std::string stem = fileSystem::fileStem(file);
        const std::string folder = outputFolderOf(options.outputDirectory, input);
        const RsString path = gltfPathFor(RsString((folder + "/" + stem).c_str()), options.layout);
        try {
            if (!fileSystem::makeFolders(folder.c_str())) {
                const int error = errno;
                throw RsString(formatMessage(msg::dff2gltf::kCannotCreateFolder, folder.c_str(),
                                             fileSystem::failureReason(error).c_str()));
            }
            GltfOptions gltf;
            gltf.zUp = options.zUp;
            gltf.name = stem;
            gltf.textures = &textures;
            gltf.embedImages = options.layout == GltfLayout::kBinary;
            gltf.outputFolder = folder;
            ClumpGltf asset(gltf);
            {
                RsInputFile stream(file.c_str());
                readFileGltf(stream, asset);
            }
            for (const std::string& warning : asset.warnings()) {
                problem(file, shown(warning));
            }
            writeGltfFile(asset.model(), path.text(), options.layout);
        } catch (...) {
            problem(file, currentFailure(utf8Terminal, msg::dff2gltf::kUnreadable.text));
            return false;
        }
        if (const std::optional<std::string> earlier = written.claim(path.text(), file)) {
            problem(file, formatMessage(msg::common::kReplacesOutput, shown(*earlier).c_str(),
                                        shown(path.text()).c_str())
                              .text());
        }
        if (!options.quiet) {
            std::fprintf(out, "%s\n", escapeControlCharacters(path.text()).c_str());
            errno = 0;
            if (std::fflush(out) != 0 && outError == 0) {
                outError = errno;
            }
        }
        return true;
    }

    const Options& options;
    const TexturePictures textures;  // the run's, for every file
    std::FILE* out;
    std::FILE* err;
    bool utf8Terminal;
    OutputNames written;
    int outError = 0;  // the first reason standard output refused a line
};

}  // namespace

int runDff2gltf(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err,
                bool utf8Terminal) {
    ParsedCommandLine parsed;
    int status = kDff2gltfSuccess;
    if (!readCommandLine(kProgram, arguments, out, err, parsed, status)) {
        return status;
    }
    Options options;
    std::string problem;
    if (!takeOptions(parsed, options, problem)) {
        return usageError(kProgram, problem, err);
    }
    // The folder is listed, or the dictionary read, once for the run, before anything is
    // written.
    TexturePictures textures;
    try {
        if (!options.textureFolder.empty()) {
            textures = TexturePictures::ofFolder(options.textureFolder);
        } else if (!options.dictionary.empty()) {
            textures = TexturePictures::ofDictionary(options.dictionary);
        }
    } catch (...) {
        const std::string failure = currentFailure(utf8Terminal, msg::dff2gltf::kNoDictionary.text);
        if (options.dictionary.empty()) {
            std::fprintf(err, "dff2gltf: %s\n", failure.c_str());
        } else {
            std::fprintf(err, "dff2gltf: %s: %s\n",
                         shownText(options.dictionary.c_str(), utf8Terminal).c_str(),
                         failure.c_str());
        }
        return kDff2gltfFailure;
    }
    return Command(options, std::move(textures), out, err, utf8Terminal).run();
}
