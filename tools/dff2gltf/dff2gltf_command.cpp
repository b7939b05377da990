#include "tools/dff2gltf/dff2gltf_command.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "core/eight_bit_text.h"
#include "core/file_names.h"
#include "core/file_paths.h"
#include "gltf/clump_gltf.h"
#include "gltf/gltf_file.h"
#include "stream/file_system.h"
#include "stream/input_file.h"
#include "stream/run_inputs.h"
#include "tools/common/command_line.h"
#include "tools/common/command_output.h"
#include "tools/common/common_messages.h"
#include "tools/common/input_files.h"
#include "tools/common/output_folders.h"
#include "tools/common/output_names.h"
#include "tools/common/texture_options.h"
#include "tools/dff2gltf/dff2gltf_messages.h"
#include "txd/texture_pictures.h"

namespace {

// A FOLDER gives its model files.
const InputKind kModelFiles = {".dff", "converts"};

enum Option { kOutput, kRecursive, kSeparate, kZUp };

const ProgramDescription kProgram = {
    "dff2gltf",
    msg::dff2gltf::kUsage,
    msg::dff2gltf::kHelp,
    {
        {kOutput, 'o', "output", msg::common::kNeedsFolder},
        {kRecursive, 'r', "recursive", nullptr},
        {kSeparate, 0, "separate", nullptr},
        kTexturesRow,
        kTxdRow,
        {kZUp, 0, "z-up", nullptr},
    },
};

struct Options {
    std::string outputDirectory = ".";
    bool recursive = false;
    GltfLayout layout = GltfLayout::kBinary;
    TextureSource textures;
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
            case kRecursive:
                options.recursive = true;
                break;
            case kSeparate:
                options.layout = GltfLayout::kSeparate;
                break;
            case kZUp:
                options.zUp = true;
                break;
            default:
                options.textures.take(option);
                break;
        }
    }
    options.files = parsed.operands;
    problem = options.textures.problem();
    return problem.empty();
}

class Command {
  public:
    Command(const Options& chosen, CommandOutput& shown) : options(chosen), output(shown) {}

    int run() {
        int status = kDff2gltfSuccess;
        // The folder is listed, or the dictionary read, once for the run, before anything is
        // written.
        if (!options.textures.read(textures, output, msg::dff2gltf::kNoDictionary.text)) {
            return kDff2gltfFailure;
        }
        const std::string problem = prepareOutputFolder(options.outputDirectory, output);
        if (!problem.empty()) {
            output.say(problem);
            return kDff2gltfFailure;
        }
        // No output replaces a file the run is still to read, or has read.
        const RunInputFiles inputs(options.files, kModelFiles, options.recursive, output);
        output.startProgress(inputs.files().size());
        for (size_t i = 0; i < inputs.files().size(); ++i) {
            output.progress(i, output.shownPath(inputs.files()[i].path));
            if (!convert(inputs.files()[i])) {
                status = kDff2gltfFailure;
            }
        }
        output.endProgress();
        if (!output.outputReached()) {
            status = kDff2gltfFailure;
        }
        return status;
    }

  private:
    // Converts one file; false when it failed (the failure said).
    bool convert(const InputFile& input) {
        const std::string& file = input.path;
        const std::string shownFile = output.shownPath(file);
        if (!input.problem.empty()) {
            output.about(shownFile, output.shown(input.problem));
            return false;
        }
        const std::string stem = fileStem(file);
        const std::string folder = outputFolderOf(options.outputDirectory, input);
        const std::string path = joinedPath(
            folder,
            outputNameOfModelFile(file, options.layout == GltfLayout::kBinary ? "glb" : "gltf"));
        const std::string folderProblem = prepareOutputFolder(folder, output);
        if (!folderProblem.empty()) {
            output.about(shownFile, folderProblem);
            return false;
        }
        std::vector<std::string> files;  // written: the .glb, or the .gltf and its .bin
        try {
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
                output.about(shownFile, output.shown(warning));
            }
            files = writeGltfFile(asset.model(), path.c_str(), options.layout);
        } catch (...) {
            output.failed(shownFile, msg::common::kUnreadable.text);
            return false;
        }
        written.claim(path, file, shownFile, output);
        for (const std::string& placed : files) {
            output.written(placed);
        }
        return true;
    }

    const Options& options;
    CommandOutput& output;
    TexturePictures textures;  // the run's, for every file: none unless --textures or --txd
    OutputNames written;
};

int convertAll(const Options& options, CommandOutput& output) {
    return Command(options, output).run();
}

}  // namespace

int runDff2gltf(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err,
                bool utf8Terminal) {
    return runProgram(kProgram, arguments, out, err, utf8Terminal, takeOptions, convertAll);
}
