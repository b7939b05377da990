#include "tools/dffinfo/dffinfo.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <ostream>
#include <string>
#include <vector>

#include "core/allocation.h"
#include "core/eight_bit_text.h"
#include "core/messages.h"
#include "core/rs_failure.h"
#include "rw/section_header.h"
#include "stream/input_file.h"
#include "tools/common/command_line.h"
#include "tools/common/command_output.h"
#include "tools/common/failure_causes.h"
#include "tools/common/file_stream_buffer.h"
#include "tools/common/input_files.h"
#include "tools/dffinfo/dffinfo_format.h"
#include "tools/dffinfo/dffinfo_inspect.h"
#include "tools/dffinfo/dffinfo_messages.h"
#include "tools/dffinfo/dffinfo_report.h"
#include "tools/dffinfo/dffinfo_textures.h"

namespace {

// The file, read where it lies: the section tree is walked from its headers, and the readers
// read what they need of the rest, skipping what the reports do not show.
std::unique_ptr<RsInputFile> openFile(const char* path) {
    auto file = std::make_unique<RsInputFile>(path);
    // Files that a whole-file buffer could not hold were refused as such; they still are.
    if (file->size() > kMaxArrayBytes) {
        throwMessage(msg::kArrayAllocationFailed, static_cast<unsigned>(UINT32_MAX));
    }
    return file;
}

// A FOLDER gives its model files and texture dictionaries, which a modder keeps together.
const InputKind kModelFiles = {".dff", "reads", ".txd"};

enum Option { kJson, kFull, kCheck, kTextures, kRecursive };

const ProgramDescription kProgram = {
    "dffinfo",
    dffmsg::kUsage,
    dffmsg::kHelp,
    {
        {kJson, 0, "json", nullptr},
        {kFull, 0, "full", nullptr},
        {kCheck, 0, "check", nullptr},
        {kTextures, 0, "textures", nullptr},
        {kRecursive, 'r', "recursive", nullptr},
    },
};

struct Options {
    bool json = false;
    bool full = false;
    bool check = false;
    bool textures = false;
    bool recursive = false;
    std::vector<std::string> operands;  // the files and folders of the command line
};

// Takes the options read; false, with the reason, for options that make no command.
bool takeOptions(const ParsedCommandLine& parsed, Options& options, std::string& problem) {
    for (const GivenOption& option : parsed.options) {
        options.json = options.json || option.id == kJson;
        options.full = options.full || option.id == kFull;
        options.check = options.check || option.id == kCheck;
        options.textures = options.textures || option.id == kTextures;
        options.recursive = options.recursive || option.id == kRecursive;
    }
    options.operands = parsed.operands;
    // The arrays are for scripts; a text report of them would only scroll by.
    if (options.full && !options.json) {
        problem = dffmsg::kFullWithoutJson.text;
        return false;
    }
    if (options.full && options.textures) {
        problem = dffmsg::kFullWithTextures.text;
        return false;
    }
    return true;
}

class Run {
  public:
    Run(const Options& chosen, const std::vector<const char*>& paths, std::ostream& stream,
        CommandOutput& shown)
        : options(chosen), files(paths), out(stream), output(shown) {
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
    // the files given; `problem`, when not empty, what is wrong with the input already (a
    // folder that cannot be read).
    bool file(size_t index, const char* path, const std::string& problem) {
        if (!problem.empty()) {
            return failed(path, problem);
        }
        std::unique_ptr<RsInputFile> input;
        DffFileHead head;
        try {
            input = openFile(path);
            head = readFileHead(*input);
            requireRenderWareStream(*input);
        } catch (const RsFailure& failure) {
            return failed(path, failure.text(), failureCause(failure));
        } catch (const RsString& message) {
            return failed(path, message.text());
        }
        if (report) {
            report->beginFile(path, head);
        }
        textureNames.beginFile(index);
        RwSectionVisitor* tree = report.get();
        if (options.textures) {
            tree = &textureNames;
        }
        const DffDescription description = inspectDff(*input, tree, options.check);
        const std::string unread = report ? report->endFile(description) : std::string();
        if (options.textures) {
            textureNames.effectTextures(description);
        }
        bool good = description.read && unread.empty();
        if (!good) {
            line(path, options.check ? dffmsg::kError : "",
                 description.read ? unread : description.error);
        }
        if (options.check) {
            for (const RwFinding& finding : description.findings) {
                finding.error ? ++errors : ++warnings;
                const std::string text = output.shownPath(path) + ": " +
                                         (finding.error ? dffmsg::kError : dffmsg::kWarning) +
                                         output.shown(finding.text);
                // The report of the check is its lines; with --json the JSON is, and they
                // are said beside it.
                if (options.json) {
                    output.about(output.shownPath(path),
                                 (finding.error ? dffmsg::kError : dffmsg::kWarning) +
                                     output.shown(finding.text));
                } else {
                    output.print(std::string(output.program()) + ": " + text + "\n");
                }
                good = good && !finding.error;
            }
        }
        return good;
    }

    // "dffinfo: 717 files checked: 0 errors, 3 warnings", for --check; a file that does not
    // read counts as an error.
    std::string checked(size_t fileCount) const {
        return formatMessage(dffmsg::kChecked, counted(fileCount, "file", "files").c_str(),
                             counted(errors, "error", "errors").c_str(),
                             counted(warnings, "warning", "warnings").c_str())
            .text();
    }

    void finish() {
        if (report) {
            report->finish();
        }
        if (options.textures && options.json) {
            textureNames.printJson(out, files);
        } else if (options.textures) {
            textureNames.printText(out, files);
        }
    }

  private:
    // The system's reason, when known, follows the message as the command line gives it:
    // "MESSAGE (No such file or directory)".
    bool failed(const char* path, const std::string& message, const std::string& cause = "") {
        if (report) {
            report->failedFile(path, message, cause);
        }
        line(path, options.check ? dffmsg::kError : "",
             cause.empty() ? message : message + " (" + cause + ")");
        return false;
    }

    // A failure to read: on standard error, as an error of the check.
    void line(const char* path, const char* severity, const std::string& text) {
        if (options.check) {
            ++errors;
        }
        output.about(output.shownPath(path), severity + output.shown(text));
    }

    const Options& options;
    const std::vector<const char*>& files;
    std::ostream& out;
    CommandOutput& output;
    std::unique_ptr<DffReport> report;
    DffTextureNames textureNames;
    uint64_t errors = 0;  // of the check
    uint64_t warnings = 0;
};

// The run, once the options are known.
int readAll(const Options& options, CommandOutput& output) {
    int status = kCommandSuccess;
    std::FILE* const outStream = output.standardOutput();
    const RunInputFiles given(options.operands, kModelFiles, options.recursive, output);
    const std::vector<InputFile>& inputs = given.files();
    std::vector<const char*> files;
    for (const InputFile& input : inputs) {
        files.push_back(input.path.c_str());
    }

    // The report passes the progress line where both show on the terminal.
    FileStreamBuffer buffer(outStream, [&output] { output.beforeStandardOutput(); });
    std::ostream out(&buffer);
    const char* current = "";
    try {
        Run run(options, files, out, output);
        output.startProgress(files.size());
        for (size_t i = 0; i < files.size(); ++i) {
            current = files[i];
            output.progress(i, output.shownPath(current));
            if (!run.file(i, current, inputs[i].problem)) {
                status = kCommandFailure;
            }
            // Each report goes out before the next file's messages; nothing more can reach a
            // full or closed output.
            out.flush();
            if (buffer.failed()) {
                break;
            }
        }
        output.endProgress();
        if (!buffer.failed()) {
            run.finish();
            out.flush();
        }
        if (options.check && !output.quiet()) {
            output.say(run.checked(files.size()));
        }
    } catch (const std::bad_alloc&) {
        // What was printed of this file is cut off where the heap ran out: stop here.
        output.about(output.shownPath(current), msg::kOutOfMemory.text);
        return kCommandFailure;
    } catch (const RsString& message) {
        // Nothing of a file's own is meant to come here: each file's failures end in its own
        // report. What does ends the run with its message rather than with no word.
        output.about(output.shownPath(current), output.shown(message.text()));
        return kCommandFailure;
    }
    // A full disk or a closed pipe may show only when the buffered rest goes out: a report
    // that was lost must not end in success.
    if (buffer.failed() || !output.outputReached()) {
        if (buffer.failed()) {
            sayOutputFailed(kProgram.name, output.standardError(), buffer.reason());
        }
        return kCommandFailure;
    }
    return status;
}

}  // namespace

int runDffinfo(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err,
               bool /*utf8Terminal: names are shown byte for byte*/) {
    return runProgram(kProgram, arguments, out, err, false, takeOptions, readAll);
}
