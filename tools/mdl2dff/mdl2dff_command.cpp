#include "tools/mdl2dff/mdl2dff_command.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "convert/extraction.h"
#include "core/eight_bit_text.h"
#include "core/messages.h"
#include "pictures/model_preview.h"
#include "stream/file_system.h"
#include "stream/input_file.h"
#include "tools/common/command_line.h"

namespace {

const char kUsage[] =
    "usage: mdl2dff [-o DIR] [-q] [--ignore-checksum] [--preview] FILE.mdl...\n"
    "Converts every model of each Quelvor model file into DIR/NAME.dff.\n"
    "A FILE of - is standard input.\n"
    "\n"
    "  -o DIR             write the .dff files into DIR (default: the current folder)\n"
    "  -q                 do not print the paths of the written files\n"
    "  --ignore-checksum  convert compressed files whose checksum says they are damaged\n"
    "  --preview          also write a picture of each model, DIR/NAME.png\n"
    "  --help             show this help\n"
    "  --version          show the version\n"
    "\n"
    "Exit status: 0 when every file converted, 1 when any failed, 2 for bad arguments.\n";

const char kStandardInputName[] = "standard input";

struct Options {
    std::string outputDirectory = ".";
    bool quiet = false;
    bool preview = false;
    bool help = false;
    bool version = false;
    Checksum checksum = Checksum::kVerify;
    std::vector<std::string> files;
};

// Returns false, with the reason, for arguments that make no command.
bool parse(const std::vector<std::string>& arguments, Options& options, std::string& problem) {
    bool onlyFiles = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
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
        } else if (argument == "--ignore-checksum") {
            options.checksum = Checksum::kIgnore;
        } else if (argument == "--preview") {
            if (!ModelPreview::available()) {
                problem = "--preview is not available: this mdl2dff was built without pictures";
                return false;
            }
            options.preview = true;
        } else if (argument.compare(0, 2, "-o") == 0) {
            const bool separate = argument == "-o";
            if (separate && i + 1 == arguments.size()) {
                problem = "-o needs a folder";
                return false;
            }
            options.outputDirectory = separate ? arguments[++i] : argument.substr(2);
            // An empty folder would put the files at the root of the file system.
            if (options.outputDirectory.empty()) {
                problem = "-o needs a folder";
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

// Creates the folder and any missing parents, as "mkdir -p" does; false when that fails.
bool makeFolders(const std::string& path) {
    fileSystem::FileStatus status;
    if (path.empty() || fileSystem::status(path.c_str(), status)) {
        return true;
    }
    const size_t slash = fileSystem::fileNameStart(path);
    if (slash > 1 && !makeFolders(path.substr(0, slash - 1))) {
        return false;
    }
    return fileSystem::makeFolder(path.c_str()) || errno == EEXIST;
}

// What the command prints: lines for people on standard error and the written paths on
// standard output, each with every control character escaped, so that no name or path can
// send a terminal commands. On a UTF-8 terminal the 8-bit texts of the error lines are
// shown the way the window shows them; the paths on standard output are, escapes aside,
// the bytes the file system took, for scripts.
class Printer {
  public:
    Printer(std::FILE* outStream, std::FILE* errStream, bool utf8)
        : out(outStream), err(errStream), utf8Terminal(utf8) {}

    std::string shown(const char* text) const { return shownText(text, utf8Terminal); }
    bool utf8() const { return utf8Terminal; }

    void path(const RsString& written) {
        std::fprintf(out, "%s\n", escapeControlCharacters(written.text()).c_str());
        // A reader of a pipe sees each file as soon as it is in place.
        errno = 0;
        if (std::fflush(out) != 0 && outError == 0) {
            outError = errno;
        }
    }

    // "mdl2dff: FILE: TEXT", TEXT as given (already shown).
    void problem(const std::string& file, const std::string& text) {
        std::fprintf(err, "mdl2dff: %s: %s\n", file.c_str(), text.c_str());
    }

    void sharedName(const std::string& file, const SharedFileName& shared) {
        const std::string name = shown(shared.lastName.text());
        const std::string fileName = shown(shared.fileName.text());
        const RsString text =
            shared.sameName
                ? formatMessage(msg::kModelsShareName, static_cast<unsigned>(shared.models),
                                name.c_str(), fileName.c_str())
                : formatMessage(msg::kModelsShareFileName, static_cast<unsigned>(shared.models),
                                fileName.c_str(), name.c_str());
        problem(file, text.text());
    }

    void strayTriangles(const std::string& file, const StrayTriangles& stray) {
        const std::string name = shown(stray.modelName.text());
        const unsigned triangles = static_cast<unsigned>(std::min<uint64_t>(stray.triangles, UINT32_MAX));
        const RsString text =
            stray.meshes == 1
                ? formatMessage(msg::kStrayTriangles, name.c_str(), triangles,
                                triangles == 1 ? "triangle names" : "triangles name",
                                static_cast<unsigned>(stray.vertexCount),
                                stray.vertexCount == 1 ? "vertex" : "vertices")
                : formatMessage(msg::kStrayTrianglesOfMeshes, name.c_str(), triangles,
                                static_cast<unsigned>(stray.meshes));
        problem(file, text.text());
    }

    // Whether everything printed on standard output reached it; says so when it did not.
    bool outputReached() { return ::outputReached("mdl2dff", out, err, outError); }

  private:
    std::FILE* out;
    std::FILE* err;
    bool utf8Terminal;
    int outError = 0;  // the first reason standard output refused a line
};

// Converts one input; false when it failed (the failure printed). A picture that cannot be
// made fails its model like anything else that goes wrong with it.
bool convert(const std::string& file, const Options& options, ModelPreview& preview,
             Printer& printer) {
    const bool standardInput = file == "-";
    const std::string shownFile = standardInput ? kStandardInputName : printer.shown(file.c_str());
    ExtractionOptions extraction;
    extraction.checksum = options.checksum;
    extraction.written = [&](const RsString& path) {
        if (!options.quiet) {
            printer.path(path);
        }
        if (options.preview) {
            const RsString picture = preview.write(path);
            if (!options.quiet) {
                printer.path(picture);
            }
        }
    };
    extraction.sharedName = [&](const SharedFileName& shared) {
        printer.sharedName(shownFile, shared);
    };
    extraction.strayTriangles = [&](const StrayTriangles& stray) {
        printer.strayTriangles(shownFile, stray);
    };
    try {
        if (standardInput) {
            RsInputFile input(stdin);
            extractModels(input, options.outputDirectory.c_str(), extraction);
        } else {
            extractModels(file.c_str(), options.outputDirectory.c_str(), extraction);
        }
        return true;
    } catch (...) {
        // An empty message still says what happened, as the window's caption does.
        printer.problem(shownFile, currentFailure(printer.utf8(), "extraction failed"));
    }
    return false;
}

}  // namespace

int runMdl2dff(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err,
               bool utf8Terminal) {
    Options options;
    std::string problem;
    if (!parse(arguments, options, problem)) {
        std::fprintf(err, "mdl2dff: %s\n%s", problem.c_str(), kUsage);
        return kMdl2dffUsageError;
    }
    if (options.help) {
        return printInformation("mdl2dff", kUsage, out, err);
    }
    if (options.version) {
        return printInformation("mdl2dff", versionLine("mdl2dff").c_str(), out, err);
    }
    Printer printer(out, err, utf8Terminal);

    // Unlike the window, whose chooser only offers folders that exist, a script names its
    // output folder up front: a missing one is made.
    if (!makeFolders(options.outputDirectory)) {
        std::fprintf(err, "mdl2dff: cannot create %s: %s\n",
                     printer.shown(options.outputDirectory.c_str()).c_str(), std::strerror(errno));
        return kMdl2dffFailure;
    }

    int status = kMdl2dffSuccess;
    ModelPreview preview;
    for (const std::string& file : options.files) {
        if (!convert(file, options, preview, printer)) {
            status = kMdl2dffFailure;
        }
    }
    if (!printer.outputReached()) {
        status = kMdl2dffFailure;
    }
    return status;
}
