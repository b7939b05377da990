#include "tools/mdl2dff_command.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "convert/extraction.h"
#include "core/eight_bit_text.h"
#include "core/messages.h"

namespace {

const char usage[] =
    "usage: mdl2dff [-o DIR] [-q] FILE.mdl...\n"
    "Converts every model of each Quelvor model file into DIR/NAME.dff.\n"
    "\n"
    "  -o DIR   write the .dff files into DIR (default: the current folder)\n"
    "  -q       do not print the paths of the written files\n"
    "  --help   show this help\n"
    "  --version  show the version\n"
    "\n"
    "Exit status: 0 when every file converted, 1 when any failed, 2 for bad arguments.\n";

struct Options {
    std::string outputDirectory = ".";
    bool quiet = false;
    bool help = false;
    bool version = false;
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
        } else if (argument == "-o") {
            if (i + 1 == arguments.size()) {
                problem = "-o needs a folder";
                return false;
            }
            options.outputDirectory = arguments[++i];
        } else if (argument.compare(0, 2, "-o") == 0) {
            options.outputDirectory = argument.substr(2);
        } else {
            problem = "unknown option " + argument;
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
    struct stat status;
    if (path.empty() || stat(path.c_str(), &status) == 0) {
        return true;
    }
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash != 0 && !makeFolders(path.substr(0, slash))) {
        return false;
    }
    return mkdir(path.c_str(), 0777) == 0 || errno == EEXIST;
}

// Error lines are for people: on a UTF-8 terminal the 8-bit texts are shown the way the
// window shows them. The written paths on standard output stay byte for byte what the file
// system took, for scripts.
std::string shown(const char* text, bool utf8Terminal) {
    return utf8Terminal ? displayableUtf8(text) : std::string(text);
}

}  // namespace

int runMdl2dff(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err,
               bool utf8Terminal) {
    Options options;
    std::string problem;
    if (!parse(arguments, options, problem)) {
        std::fprintf(err, "mdl2dff: %s\n%s", problem.c_str(), usage);
        return kMdl2dffUsageError;
    }
    if (options.help) {
        std::fputs(usage, out);
        return kMdl2dffSuccess;
    }
    if (options.version) {
        std::fputs("mdl2dff " VORLEN_VERSION "\n", out);
        return kMdl2dffSuccess;
    }

    // Unlike the window, whose chooser only offers folders that exist, a script names its
    // output folder up front: a missing one is made.
    if (!makeFolders(options.outputDirectory)) {
        std::fprintf(err, "mdl2dff: cannot create %s: %s\n",
                     shown(options.outputDirectory.c_str(), utf8Terminal).c_str(),
                     std::strerror(errno));
        return kMdl2dffFailure;
    }

    int status = kMdl2dffSuccess;
    for (const std::string& file : options.files) {
        try {
            extractModels(file.c_str(), options.outputDirectory.c_str(), [&](const RsString& path) {
                if (!options.quiet) {
                    std::fprintf(out, "%s\n", path.text());
                    std::fflush(out);
                }
            });
        } catch (const RsString& message) {
            // An empty message still says what happened, as the window's caption does.
            const char* text = message.isEmpty() ? "extraction failed" : message.text();
            std::fprintf(err, "mdl2dff: %s: %s\n", shown(file.c_str(), utf8Terminal).c_str(),
                         shown(text, utf8Terminal).c_str());
            status = kMdl2dffFailure;
        } catch (...) {
            std::fprintf(err, "mdl2dff: %s: %s\n", shown(file.c_str(), utf8Terminal).c_str(),
                         msg::unexpectedError.text);
            status = kMdl2dffFailure;
        }
    }
    return status;
}
