/*
 * Reads each named model file whole into memory, inspects it and prints one report per file, as
 * text or as an element of a JSON array. Arguments are parsed first, and a usage error, help or
 * version ends the run before any file is opened. A report is built completely as a string before
 * any of it is printed. Failures reach the loop in two ways, as a thrown message or as an
 * inspection marked unread, and both end in one line on the error stream and exit status 1.
 */
#include "tools/dffinfo.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/allocation.h"
#include "core/messages.h"
#include "stream/buffer_stream.h"
#include "stream/file_stream.h"
#include "tools/dffinfo_inspect.h"
#include "tools/dffinfo_print.h"

namespace {

const char kUsage[] = "usage: dffinfo [--json] FILE.dff...\n";

const char kHelp[] =
    "usage: dffinfo [--json] FILE.dff...\n"
    "\n"
    "Reads each RenderWare model file and prints what it holds: the tree of its\n"
    "sections with their ids, content sizes and offsets, then the clump's frames,\n"
    "geometries with their materials, bin mesh and skin, atomics and lights.\n"
    "\n"
    "  --json   print a JSON array with one object per file instead\n"
    "  --help   print this text\n"
    "  --version  print the version\n"
    "\n"
    "A file that does not read is reported on standard error as\n"
    "\"dffinfo: FILE: MESSAGE\", and the other files are still read. Its section\n"
    "tree is printed all the same, as far as the bytes go.\n"
    "\n"
    "Names are shown byte for byte. In the text report, bytes outside printable\n"
    "ASCII appear as \\xNN; in JSON each byte is the character of the same number\n"
    "(U+0000 to U+00FF), so encoding a name as Latin-1 gives its bytes back.\n"
    "\n"
    "Exit status: 0 when every file read, 1 when some did not, 2 for a usage error.\n";

// The whole file in memory: the section tree is walked from its bytes, and the readers read
// the same bytes.
void loadFile(const char* path, BufferStream& buffer) {
    RsFileInStream file(path);
    struct stat status;
    if (stat(path, &status) != 0) {
        throwMessage(msg::openFailed, path, fileKindWords.at(RsFileStream::binary).text(),
                     accessModeWords.at(RsFileStream::reading).text());
    }
    // Larger files cannot be held; the buffer refuses them with the allocation message.
    const uint64_t size = static_cast<uint64_t>(status.st_size);
    // The limit is tested on the 64-bit size, because a plain cast would wrap: 4294967306 bytes
    // would become 10, and a huge file would pass for a tiny one.
    const uint32_t capacity = size > kMaxArrayBytes ? UINT32_MAX : static_cast<uint32_t>(size);
    file.setSize(capacity);
    buffer.resize(capacity);
    buffer.readData(file);
}

struct Options {
    bool json = false;
    bool help = false;
    bool version = false;
    // Pointers into argv, not copies, so argv must outlive the options.
    std::vector<const char*> files;
};

// Returns false, after saying why on `err`, for a usage error.
bool parseArguments(int argc, const char* const argv[], Options& options, std::ostream& err) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char* argument = argv[i];
        // A lone "-" counts as a file, and so does an empty argument. After the first "--"
        // everything does, so "-- --json" names a file called "--json".
        if (optionsEnded || argument[0] != '-' || argument[1] == '\0') {
            options.files.push_back(argument);
        } else if (std::strcmp(argument, "--") == 0) {
            optionsEnded = true;
        } else if (std::strcmp(argument, "--json") == 0) {
            options.json = true;
        } else if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0) {
            options.help = true;
        } else if (std::strcmp(argument, "--version") == 0) {
            options.version = true;
        } else {
            err << "dffinfo: unknown option '" << argument << "'\n" << kUsage;
            return false;
        }
    }
    // Help and version need no file. An unknown option has already returned by now, so "--help
    // --bad" is still a usage error.
    if (!options.help && !options.version && options.files.empty()) {
        err << "dffinfo: no file given\n" << kUsage;
        return false;
    }
    return true;
}

}  // namespace

int runDffInfo(int argc, const char* const argv[], std::ostream& out, std::ostream& err) {
    Options options;
    if (!parseArguments(argc, argv, options, err)) {
        return 2;
    }
    // Tested before version, so help wins when both are given.
    if (options.help) {
        out << kHelp;
        return 0;
    }
    if (options.version) {
        // The literals are joined at compile time, so the macro must expand to a string literal.
        out << "dffinfo " VORLEN_VERSION "\n";
        return 0;
    }

    int status = 0;
    // The bracket is opened before the first file and closed after the last, whatever fails
    // between them, so the array is always ended.
    if (options.json) {
        out << "[";
    }
    // Whether a report has gone out yet, which picks the separator. The comma is written before
    // the second and later elements, so none trails after the last.
    bool printedOne = false;
    for (const char* path : options.files) {
        std::string report;
        bool failed = false;
        std::string failure;
        try {
            BufferStream buffer;
            loadFile(path, buffer);
            const DffInspection inspection = inspectDff(buffer);
            report = options.json ? formatJson(inspection, path) : formatText(inspection, path);
            // An inspection can fail without throwing; its report is then still printed, and the
            // error follows on the other stream.
            failed = !inspection.read;
            failure = inspection.error;
        } catch (const RsString& message) {
            // In text mode the report stays empty here, so nothing is printed for this file and
            // the next one gets no extra blank line. In JSON mode the failure becomes an element
            // of its own.
            failed = true;
            failure = message.text();
            if (options.json) {
                report = formatJsonFailure(path, failure);
            }
        }
        if (!report.empty()) {
            if (options.json) {
                // One element of the array per file, indented as one.
                out << (printedOne ? ",\n  " : "\n  ");
                // Two spaces follow each newline, so "{\n}" comes out as "{\n  }", in line with
                // the indent written before the element.
                for (char c : report) {
                    out << c;
                    if (c == '\n') {
                        out << "  ";
                    }
                }
            } else {
                out << (printedOne ? "\n" : "") << report;
            }
            printedOne = true;
        }
        // Sends the report out before the error line, so the two keep their order when both
        // streams show on one terminal.
        out.flush();
        if (failed) {
            err << "dffinfo: " << path << ": " << failure << "\n";
            status = 1;
        }
    }
    if (options.json) {
        out << "\n]\n";
    }
    return status;
}
