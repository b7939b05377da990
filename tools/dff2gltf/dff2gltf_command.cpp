#include "tools/dff2gltf/dff2gltf_command.h"

#include <cerrno>
#include <cstring>

#include "core/eight_bit_text.h"
#include "gltf/clump_gltf.h"
#include "gltf/gltf_file.h"
#include "rw/section_in_stream.h"
#include "stream/file_system.h"
#include "stream/input_file.h"
#include "tools/common/command_line.h"

namespace {

const char kUsage[] =
    "usage: dff2gltf [-o DIR] [-q] [--separate] [--textures DIR] [--z-up] FILE.dff...\n";

const char kHelp[] =
    "usage: dff2gltf [-o DIR] [-q] [--separate] [--textures DIR] [--z-up] FILE.dff...\n"
    "Writes the clump of each RenderWare model file as a glTF 2.0 file, DIR/NAME.glb.\n"
    "\n"
    "  -o DIR          write the files into DIR (default: the current folder)\n"
    "  -q              do not print the paths of the written files\n"
    "  --separate      write NAME.gltf and NAME.bin instead of NAME.glb\n"
    "  --textures DIR  give each material the picture DIR/TEXTURE.png, of any case\n"
    "  --z-up          turn a model stored with +Z up upright (glTF is +Y up)\n"
    "  --help          show this help\n"
    "  --version       show the version\n"
    "\n"
    "Exit status: 0 when every file converted, 1 when any failed, 2 for bad arguments.\n";

struct Options {
    std::string outputDirectory = ".";
    bool quiet = false;
    GltfLayout layout = GltfLayout::kBinary;
    std::string textureFolder;
    bool zUp = false;
    bool help = false;
    bool version = false;
    std::vector<std::string> files;
};

// Returns false, with the reason, for arguments that make no command.
bool parse(const std::vector<std::string>& arguments, Options& options, std::string& problem) {
    bool onlyFiles = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A folder's value: "-o DIR", "-oDIR", "--textures DIR" or "--textures=DIR".
        const auto folder = [&](const char* name, std::string& value) {
            const size_t length = std::strlen(name);
            if (argument.size() > length && argument.compare(0, length, name) == 0 &&
                (length == 2 || argument[length] == '=')) {
                value = argument.substr(length == 2 ? 2 : length + 1);
            } else if (i + 1 < arguments.size()) {
                value = arguments[++i];
            } else {
                value.clear();
            }
            // An empty folder would be the root of the file system.
            if (value.empty()) {
                problem = std::string(name) + " needs a folder";
                return false;
            }
            return true;
        };
        if (onlyFiles || argument.empty() || argument[0] != '-' || argument == "-") {
            options.files.push_back(argument);
        } else if (argument == "--") {
            onlyFiles = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "-q") {
            options.quiet = true;
        } else if (argument == "--separate") {
            options.layout = GltfLayout::kSeparate;
        } else if (argument == "--z-up") {
            options.zUp = true;
        } else if (argument.compare(0, 2, "-o") == 0) {
            if (!folder("-o", options.outputDirectory)) {
                return false;
            }
        } else if (argument == "--textures" || argument.compare(0, 11, "--textures=") == 0) {
            if (!folder("--textures", options.textureFolder)) {
                return false;
            }
        } else {
            problem = "unknown option " + escapeControlCharacters(argument);
            return false;
        }
    }
    if (!options.help && !options.version && options.files.empty()) {
        problem = "no input file";
        return false;
    }
    return true;
}

// NAME of DIR/NAME.dff (or of NAME without the extension).
std::string stemOf(const std::string& path) {
    std::string name = path.substr(fileSystem::fileNameStart(path));
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) {
        name.resize(dot);
    }
    return name;
}

class Command {
  public:
    Command(const Options& chosen, std::FILE* outStream, std::FILE* errStream, bool utf8)
        : options(chosen), out(outStream), err(errStream), utf8Terminal(utf8) {}

    int run() {
        int status = kDff2gltfSuccess;
        if (!fileSystem::makeFolders(options.outputDirectory.c_str())) {
            std::fprintf(err, "dff2gltf: cannot create %s: %s\n",
                         shown(options.outputDirectory).c_str(), std::strerror(errno));
            return kDff2gltfFailure;
        }
        for (const std::string& file : options.files) {
            if (!convert(file)) {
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

    // Converts one file; false when it failed (the failure printed).
    bool convert(const std::string& file) {
        const std::string stem = stemOf(file);
        const std::string folder = options.outputDirectory;
        const RsString path = gltfPathFor(RsString((folder + "/" + stem).c_str()), options.layout);
        try {
            GltfOptions gltf;
            gltf.zUp = options.zUp;
            gltf.name = stem;
            gltf.textureFolder = options.textureFolder;
            gltf.embedImages = options.layout == GltfLayout::kBinary;
            gltf.outputFolder = folder;
            ClumpGltf asset(gltf);
            {
                RsInputFile input(file.c_str());
                RwSectionInStream in(input);
                readClumpGltf(in, asset);
            }
            for (const std::string& warning : asset.warnings()) {
                std::fprintf(err, "dff2gltf: %s: %s\n", shown(file).c_str(),
                             shown(warning).c_str());
            }
            writeGltfFile(asset.model(), path.text(), options.layout);
        } catch (...) {
            std::fprintf(err, "dff2gltf: %s: %s\n", shown(file).c_str(),
                         currentFailure(utf8Terminal, "the model does not read").c_str());
            return false;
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
    std::FILE* out;
    std::FILE* err;
    bool utf8Terminal;
    int outError = 0;  // the first reason standard output refused a line
};

}  // namespace

int runDff2gltf(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err,
                bool utf8Terminal) {
    Options options;
    std::string problem;
    if (!parse(arguments, options, problem)) {
        std::fprintf(err, "dff2gltf: %s\n%s", problem.c_str(), kUsage);
        return kDff2gltfUsageError;
    }
    if (options.help) {
        return printInformation("dff2gltf", kHelp, out, err);
    }
    if (options.version) {
        return printInformation("dff2gltf", versionLine("dff2gltf").c_str(), out, err);
    }
    return Command(options, out, err, utf8Terminal).run();
}
