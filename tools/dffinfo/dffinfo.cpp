#include "tools/dffinfo/dffinfo.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "core/allocation.h"
#include "core/eight_bit_text.h"
#include "core/messages.h"
#include "core/rs_failure.h"
#include "stream/buffer_stream.h"
#include "stream/input_file.h"
#include "tools/common/command_line.h"
#include "tools/dffinfo/dffinfo_format.h"
#include "tools/dffinfo/dffinfo_inspect.h"
#include "tools/dffinfo/dffinfo_messages.h"
#include "tools/dffinfo/dffinfo_report.h"
#include "tools/dffinfo/dffinfo_textures.h"

namespace {

const char kUsage[] = "usage: dffinfo [--json [--full]] [--check] [--textures] FILE.dff...\n";

const char kHelp[] =
    "usage: dffinfo [--json [--full]] [--check] [--textures] FILE.dff...\n"
    "\n"
    "Reads each RenderWare model file and prints what it holds: the tree of its\n"
    "sections with their ids, names, content sizes, offsets (in hex) and library\n"
    "versions, then the clump's frames, geometries with their materials, bin mesh\n"
    "and skin, atomics and lights.\n"
    "\n"
    "  --json      print a JSON array with one object per file instead\n"
    "  --full      with --json, give each geometry's arrays too: positions,\n"
    "              normals, prelit colours, texture coordinates, triangles as\n"
    "              [vertex, vertex, vertex, material], bin mesh indices, and the\n"
    "              skin's bone indices, weights and inverse bone matrices\n"
    "  --check     print, instead of the report, one line for each thing in the\n"
    "              file that is wrong in the model (\"error\") or legal but known\n"
    "              to trip readers (\"warning\"); with --json, each object lists\n"
    "              them too\n"
    "  --textures  print, instead of the report, each texture and mask name that\n"
    "              the files use, once, sorted, with the files that use it (with\n"
    "              --json, as an array of {name, files})\n"
    "  --help      print this text\n"
    "  --version   print the version\n"
    "\n"
    "A file that does not read is reported on standard error as\n"
    "\"dffinfo: FILE: MESSAGE\", and the other files are still read. Its section\n"
    "tree is printed all the same, as far as the bytes go. With --check, these lines\n"
    "and the findings read \"dffinfo: FILE: error: MESSAGE\" or \"... warning: ...\",\n"
    "on standard error.\n"
    "\n"
    "Names are shown byte for byte. In the text report, bytes outside printable\n"
    "ASCII appear as \\xNN; in JSON each byte is the character of the same number\n"
    "(U+0000 to U+00FF), so encoding a name as Latin-1 gives its bytes back.\n"
    "\n"
    "Exit status: 0 when every file read (with --check: and had no error), 1 when\n"
    "some did not, 2 for a usage error.\n";

// The whole file in memory: the section tree is walked from its bytes, and the readers read
// the same bytes.
void loadFile(const char* path, BufferStream& buffer) {
    RsInputFile file(path);
    // Larger files cannot be held; the buffer refuses them with the allocation message.
    const uint32_t size = file.size();
    buffer.resize(size > kMaxArrayBytes ? UINT32_MAX : size);
    buffer.readData(file);
}

struct Options {
    bool json = false;
    bool full = false;
    bool check = false;
    bool textures = false;
    bool help = false;
    bool version = false;
    std::vector<const char*> files;
};

// Returns false, after saying why on `err`, for a usage error.
bool parseArguments(const std::vector<std::string>& arguments, Options& options,
                    std::ostream& err) {
    bool optionsEnded = false;
    for (const std::string& text : arguments) {
        const char* argument = text.c_str();
        if (optionsEnded || argument[0] != '-' || argument[1] == '\0') {
            options.files.push_back(argument);
        } else if (std::strcmp(argument, "--") == 0) {
            optionsEnded = true;
        } else if (std::strcmp(argument, "--json") == 0) {
            options.json = true;
        } else if (std::strcmp(argument, "--check") == 0) {
            options.check = true;
        } else if (std::strcmp(argument, "--full") == 0) {
            options.full = true;
        } else if (std::strcmp(argument, "--textures") == 0) {
            options.textures = true;
        } else if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            options.help = true;
        } else if (std::strcmp(argument, "--version") == 0) {
            options.version = true;
        } else {
            err << "dffinfo: unknown option '" << escapeControlCharacters(argument) << "'\n"
                << kUsage;
            return false;
        }
    }
    if (!options.help && !options.version && options.files.empty()) {
        err << "dffinfo: no file given\n" << kUsage;
        return false;
    }
    // The arrays are for scripts; a text report of them would only scroll by.
    if (options.full && !options.json) {
        err << "dffinfo: --full goes with --json\n" << kUsage;
        return false;
    }
    if (options.full && options.textures) {
        err << "dffinfo: --full does not go with --textures\n" << kUsage;
        return false;
    }
    return true;
}

class Run {
  public:
    Run(const Options& chosen, std::ostream& stream, std::ostream& messages)
        : options(chosen), out(stream), err(messages) {
        if (options.textures) {
            return;
        }
        if (options.json) {
            report = makeJsonReport(out, options.check, options.full);
        } else if (!options.check) {
            report = makeTextReport(out);
        }
    }

    // Whether the file read (and, when checking, had no error). `index` is its place among
    // the files given.
    bool file(size_t index, const char* path) {
        BufferStream buffer;
        try {
            loadFile(path, buffer);
        } catch (const RsFailure& failure) {
            return failed(path, failure.text(), failure.cause().text());
        } catch (const RsString& message) {
            return failed(path, message.text());
        }
        const DffFileHead head = readFileHead(buffer);
        if (!isRenderWareStream(head)) {
            return failed(path, said(dffmsg::kNotAStream, head.header.id));
        }
        if (report) {
            report->beginFile(path, head);
        }
        textureNames.beginFile(index);
        DffTreeVisitor* tree = report.get();
        if (options.textures) {
            tree = &textureNames;
        }
        const DffDescription description = inspectDff(buffer, tree);
        if (report) {
            report->endFile(description);
        }
        if (options.textures) {
            textureNames.effectTextures(description);
        }
        bool good = description.read;
        if (!good) {
            line(path, options.check ? "error: " : "", description.error);
        }
        if (options.check) {
            for (const DffFinding& finding : description.findings) {
                line(path, finding.error ? "error: " : "warning: ", finding.text);
                good = good && !finding.error;
            }
        }
        return good;
    }

    void finish() {
        if (report) {
            report->finish();
        }
        if (options.textures && options.json) {
            textureNames.printJson(out, options.files);
        } else if (options.textures) {
            textureNames.printText(out, options.files);
        }
    }

  private:
    // The system's reason, when known, follows the message as the command line gives it:
    // "MESSAGE (No such file or directory)".
    bool failed(const char* path, const std::string& message, const std::string& cause = "") {
        if (report) {
            report->failedFile(path, message, cause);
        }
        line(path, options.check ? "error: " : "",
             cause.empty() ? message : message + " (" + cause + ")");
        return false;
    }

    void line(const char* path, const char* severity, const std::string& text) {
        err << "dffinfo: " << escapeControlCharacters(path) << ": " << severity
            << escapeControlCharacters(text) << "\n";
    }

    const Options& options;
    std::ostream& out;
    std::ostream& err;
    std::unique_ptr<DffReport> report;
    DffTextureNames textureNames;
};

}  // namespace

int runDffInfo(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err) {
    Options options;
    if (!parseArguments(arguments, options, err)) {
        return 2;
    }
    if (options.help) {
        out << kHelp;
        return 0;
    }
    if (options.version) {
        out << versionLine("dffinfo");
        return 0;
    }

    int status = 0;
    const char* current = "";
    try {
        Run run(options, out, err);
        for (size_t i = 0; i < options.files.size(); ++i) {
            const char* path = options.files[i];
            current = path;
            if (!run.file(i, path)) {
                status = 1;
            }
            // Each report goes out before the next file's messages; nothing more can reach a
            // full or closed output, and the caller says so.
            out.flush();
            if (!out) {
                return 1;
            }
        }
        run.finish();
    } catch (const std::bad_alloc&) {
        // What was printed of this file is cut off where the heap ran out: stop here.
        err << "dffinfo: " << escapeControlCharacters(current) << ": " << msg::kOutOfMemory.text
            << "\n";
        return 1;
    }
    return status;
}
