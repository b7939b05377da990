#include "tools/mdl2dff_command.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "convert/extraction.h"
#include "core/eight_bit_text.h"
#include "core/messages.h"
#include "core/rs_failure.h"
#include "stream/file_system.h"
#include "stream/input_file.h"

namespace {

const char kUsage[] =
    "usage: mdl2dff [-o DIR] [-q] [--ignore-checksum] FILE.mdl...\n"
    "Converts every model of each Quelvor model file into DIR/NAME.dff.\n"
    "A FILE of - is standard input.\n"
    "\n"
    "  -o DIR             write the .dff files into DIR (default: the current folder)\n"
    "  -q                 do not print the paths of the written files\n"
    "  --ignore-checksum  convert compressed files whose checksum says they are damaged\n"
    "  --help             show this help\n"
    "  --version          show the version\n"
    "\n"
    "Exit status: 0 when every file converted, 1 when any failed, 2 for bad arguments.\n";

const char kStandardInputName[] = "standard input";

struct Options {
    std::string outputDirectory = ".";
    bool quiet = false;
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
        } else if (argument == "-o" || argument.compare(0, 2, "-o") == 0) {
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
    fileSystem::FileStatus status;
    if (path.empty() || fileSystem::status(path.c_str(), status)) {
        return true;
    }
    size_t slash = path.size();
    while (slash > 0 && !fileSystem::isSeparator(path[slash - 1])) {
        --slash;
    }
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

    std::string shown(const char* text) const {
        return escapeControlCharacters(utf8Terminal ? displayableUtf8(text) : std::string(text));
    }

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

    // "mdl2dff: FILE: MESSAGE (CAUSE)". An empty message still says what happened, as the
    // window's caption does.
    void failure(const std::string& file, const RsString& message, const RsString* cause) {
        std::string text = shown(message.isEmpty() ? "extraction failed" : message.text());
        if (cause != nullptr && !cause->isEmpty()) {
            text += " (" + shown(cause->text()) + ")";
        }
        problem(file, text);
    }

    void sharedName(const std::string& file, const SharedFileName& shared) {
        const std::string name = shown(shared.lastName.text());
        const std::string fileName = shown(shared.fileName.text());
        const RsString text =
            shared.sameName
                ? RsString::format(msg::kModelsShareName.text, msg::kModelsShareName.initialSize,
                                   static_cast<unsigned>(shared.models), name.c_str(),
                                   fileName.c_str())
                : RsString::format(
                      msg::kModelsShareFileName.text, msg::kModelsShareFileName.initialSize,
                      static_cast<unsigned>(shared.models), fileName.c_str(), name.c_str());
        problem(file, text.text());
    }

    // Whether everything printed on standard output reached it; says so when it did not.
    bool outputReached() {
        errno = 0;
        if ((std::fflush(out) != 0 || std::ferror(out)) && outError == 0) {
            outError = errno != 0 ? errno : EIO;
        }
        if (outError == 0) {
            return true;
        }
        std::fprintf(err, "mdl2dff: standard output: %s (%s)\n", msg::kPrintFailed.text,
                     std::strerror(outError));
        return false;
    }

  private:
    std::FILE* out;
    std::FILE* err;
    bool utf8Terminal;
    int outError = 0;  // the first reason standard output refused a line
};

// Converts one input; false when it failed (the failure printed).
bool convert(const std::string& file, const Options& options, Printer& printer) {
    const bool standardInput = file == "-";
    const std::string shownFile = standardInput ? kStandardInputName : printer.shown(file.c_str());
    ExtractionOptions extraction;
    extraction.checksum = options.checksum;
    if (!options.quiet) {
        extraction.written = [&](const RsString& path) { printer.path(path); };
    }
    extraction.sharedName = [&](const SharedFileName& shared) {
        printer.sharedName(shownFile, shared);
    };
    try {
        if (standardInput) {
            RsInputFile input(stdin);
            extractModels(input, options.outputDirectory.c_str(), extraction);
        } else {
            extractModels(file.c_str(), options.outputDirectory.c_str(), extraction);
        }
        return true;
    } catch (const RsFailure& failure) {
        printer.failure(shownFile, failure, &failure.cause());
    } catch (const RsString& message) {
        printer.failure(shownFile, message, nullptr);
    } catch (const std::bad_alloc&) {
        printer.problem(shownFile, msg::kOutOfMemory.text);
    } catch (...) {
        printer.problem(shownFile, msg::kUnexpectedError.text);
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
    Printer printer(out, err, utf8Terminal);
    if (options.help) {
        std::fputs(kUsage, out);
        return printer.outputReached() ? kMdl2dffSuccess : kMdl2dffFailure;
    }
    if (options.version) {
        std::fputs("mdl2dff " VORLEN_VERSION "\n", out);
        return printer.outputReached() ? kMdl2dffSuccess : kMdl2dffFailure;
    }

    // Unlike the window, whose chooser only offers folders that exist, a script names its
    // output folder up front: a missing one is made.
    if (!makeFolders(options.outputDirectory)) {
        std::fprintf(err, "mdl2dff: cannot create %s: %s\n",
                     printer.shown(options.outputDirectory.c_str()).c_str(), std::strerror(errno));
        return kMdl2dffFailure;
    }

    int status = kMdl2dffSuccess;
    for (const std::string& file : options.files) {
        if (!convert(file, options, printer)) {
            status = kMdl2dffFailure;
        }
    }
    if (!printer.outputReached()) {
        status = kMdl2dffFailure;
    }
    return status;
}
