#include "tools/common/command_line.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>

#include "core/eight_bit_text.h"
#include "core/messages.h"
#include "core/rs_failure.h"
#include "core/version.h"
#include "tools/common/command_output.h"
#include "tools/common/common_messages.h"
#include "tools/common/console_text.h"
#include "tools/common/failure_causes.h"

#ifdef _WIN32

// shellapi.h needs the declarations of windows.h before it.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

namespace {

std::string utf8Of(const wchar_t* wide) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) {
        return std::string();
    }
    // Room for the terminating zero is included, since the conversion writes it too: a single
    // accented e gives a length of 3, and the resize below cuts the text back to 2 bytes.
    std::string text(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, &text[0], length, nullptr, nullptr);
    text.resize(static_cast<size_t>(length - 1));
    return text;
}

}  // namespace

std::vector<std::string> commandLineArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    // If Windows cannot split the wide command line, the narrow arguments are used rather than
    // none.
    if (wide == nullptr) {
        return std::vector<std::string>(argv + 1, argv + argc);
    }
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        arguments.push_back(utf8Of(wide[i]));
    }
    // One call frees the pointers and the strings together, so every argument must have been
    // converted by now.
    LocalFree(wide);
    return arguments;
}

bool prepareTerminal() {
    std::setlocale(LC_ALL, "");
    // A console is written to in UTF-16 (console_text.h), files and pipes get UTF-8: every
    // character shows, whatever the console's code page.
    return true;
}

#else

#include <langinfo.h>

std::vector<std::string> commandLineArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

bool prepareTerminal() {
    // Until this call the process is in the "C" locale, and nl_langinfo would describe that one
    // instead of the user's.
    std::setlocale(LC_ALL, "");
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

#endif

int closeStandardOutput() {
    // Cleared so that an old errno is not taken for the reason. A failed close that sets none is
    // returned as EIO, because 0 means that it closed.
    errno = 0;
    if (std::fclose(stdout) == 0) {
        return 0;
    }
    return errno != 0 ? errno : EIO;
}

void sayOutputFailed(const char* program, std::FILE* err, int reason) {
    if (reason == 0) {
        std::fprintf(err, "%s: %s: %s\n", program, msg::common::kStandardOutput,
                     msg::kPrintFailed.text);
    } else {
        std::fprintf(err, "%s: %s: %s (%s)\n", program, msg::common::kStandardOutput,
                     msg::kPrintFailed.text, std::strerror(reason));
    }
}

int runCommand(const char* program, int argc, char** argv, CommandRun run) {
    const bool utf8Terminal = prepareTerminal();
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    int status = run(commandLineArguments(argc, argv), stdout, stderr, utf8Terminal);
    // A write that failed before has been said by the run, which checks its output.
    const bool said = std::ferror(stdout) != 0;
    // Must follow the ferror above: once closed, the stream may not be asked about its errors.
    const int closeError = closeStandardOutput();
    if (closeError != 0 && !said) {
        sayOutputFailed(program, stderr, closeError);
    }
    if ((closeError != 0 || said) && status == kCommandSuccess) {
        status = kCommandFailure;
    }
    return status;
}

int usageError(const ProgramDescription& program, const std::string& problem, std::FILE* err) {
    writeText(err, std::string(program.name) + ": " + problem + "\n" + program.usage);
    return kCommandUsageError;
}

namespace {

// --help and --version: prints `text` on `out`; 0 when it arrived, else 1 (said on `err`).
int printInformation(const char* program, const char* text, std::FILE* out, std::FILE* err) {
    errno = 0;
    const int earlierError = writeText(out, text) ? 0 : (errno != 0 ? errno : EIO);
    return outputReached(program, out, err, earlierError) ? kCommandSuccess : kCommandFailure;
}

// On Windows an argument cannot hold a double quote that the user meant: no name can. One
// is there when a backslash stood just before a closing quote, which Windows' rules read as
// a quote of the argument's own ("out\" gives out" and runs on into the next argument).
std::string quoteProblem(const std::vector<std::string>& arguments) {
#ifdef _WIN32
    for (const std::string& argument : arguments) {
        if (argument.find('"') != std::string::npos) {
            return formatMessage(msg::common::kQuoteInArgument,
                                 shownText(argument.c_str(), true).c_str())
                .text();
        }
    }
#else
    static_cast<void>(arguments);
#endif
    return "";
}

}  // namespace

bool readCommandLine(const ProgramDescription& program, const std::vector<std::string>& arguments,
                     std::FILE* out, std::FILE* err, ParsedCommandLine& parsed, int& status) {
    std::vector<OptionRow> table = program.options;
    table.push_back({kHelpOption, 'h', "help", nullptr});
    table.push_back({kVersionOption, 0, "version", nullptr});
    table.push_back({kQuietOption, 'q', "quiet", nullptr});
    std::string problem = quoteProblem(arguments);
    if (!problem.empty() || !parseOptions(arguments, table, parsed, problem)) {
        status = usageError(program, problem, err);
        return false;
    }
    const auto given = [&](int id) {
        for (const GivenOption& option : parsed.options) {
            if (option.id == id) {
                return true;
            }
        }
        return false;
    };
    if (given(kHelpOption)) {
        status = printInformation(program.name, program.help, out, err);
        return false;
    }
    if (given(kVersionOption)) {
        status = printInformation(program.name, versionLine(program.name).c_str(), out, err);
        return false;
    }
    if (parsed.operands.empty()) {
        status = usageError(program, msg::common::kNoInputFile.text, err);
        return false;
    }
    return true;
}

bool startCommand(const ProgramDescription& program, const std::vector<std::string>& arguments,
                  CommandOutput& output, const OptionTaker& take, int& status) {
    ParsedCommandLine parsed;
    if (!readCommandLine(program, arguments, output.standardOutput(), output.standardError(),
                         parsed, status)) {
        return false;
    }
    for (const GivenOption& option : parsed.options) {
        if (option.id == kQuietOption) {
            output.beQuiet();
        }
    }
    std::string problem;
    if (!take(parsed, problem)) {
        status = usageError(program, problem, output.standardError());
        return false;
    }
    return true;
}

std::string shownText(const char* text, bool utf8Terminal) {
    // Escaping comes last, so it also covers whatever the conversion to UTF-8 produces.
    return escapeControlCharacters(utf8Terminal ? displayableUtf8(text) : std::string(text));
}

std::string currentFailure(bool utf8Terminal, const char* emptyMessage) {
    try {
        throw;
    } catch (const RsFailure& failure) {
        std::string text =
            shownText(failure.isEmpty() ? emptyMessage : failure.text(), utf8Terminal);
        const std::string cause = failureCause(failure);
        if (!cause.empty()) {
            text += " (" + shownText(cause.c_str(), utf8Terminal) + ")";
        }
        return text;
    } catch (const RsString& message) {
        return shownText(message.isEmpty() ? emptyMessage : message.text(), utf8Terminal);
    } catch (const std::bad_alloc&) {
        return msg::kOutOfMemory.text;
    } catch (...) {
        return msg::kUnexpectedError.text;
    }
}

bool outputReached(const char* program, std::FILE* out, std::FILE* err, int earlierError) {
    errno = 0;
    // The flush is tried even when an earlier error is known, but that error's reason is kept. An
    // error flag left by an older write can be set although this flush succeeds; errno may then
    // still be 0, and EIO is given.
    if ((std::fflush(out) != 0 || std::ferror(out)) && earlierError == 0) {
        earlierError = errno != 0 ? errno : EIO;
    }
    if (earlierError == 0) {
        return true;
    }
    sayOutputFailed(program, err, earlierError);
    return false;
}

std::string versionLine(const char* program) {
    return std::string(program) + " " + kVorlenVersion + "\n";
}
