#include "tools/command_line.h"

#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstring>
#include <exception>
#include <new>

#include "core/eight_bit_text.h"
#include "core/messages.h"
#include "core/rs_failure.h"

namespace {

void sayOutputFailed(const char* program, std::FILE* err, int reason) {
    std::fprintf(err, "%s: standard output: %s (%s)\n", program, msg::printFailed.text,
                 std::strerror(reason));
}

}  // namespace

int runCommand(const char* program, int argc, char** argv, CommandRun run, int failureStatus) {
    std::setlocale(LC_ALL, "");
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    const bool utf8Terminal = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    int status = run(arguments, stdout, stderr, utf8Terminal);
    errno = 0;
    if (std::fclose(stdout) != 0 && status != failureStatus) {
        sayOutputFailed(program, stderr, errno);
        status = failureStatus;
    }
    return status;
}

std::string shownText(const char* text, bool utf8Terminal) {
    return escapeControlCharacters(utf8Terminal ? displayableUtf8(text) : std::string(text));
}

std::string currentFailure(bool utf8Terminal, const char* emptyMessage) {
    try {
        throw;
    } catch (const RsFailure& failure) {
        std::string text = shownText(failure.isEmpty() ? emptyMessage : failure.text(), utf8Terminal);
        if (!failure.cause().isEmpty()) {
            text += " (" + shownText(failure.cause().text(), utf8Terminal) + ")";
        }
        return text;
    } catch (const RsString& message) {
        return shownText(message.isEmpty() ? emptyMessage : message.text(), utf8Terminal);
    } catch (const std::bad_alloc&) {
        return msg::outOfMemory.text;
    } catch (...) {
        return msg::unexpectedError.text;
    }
}

bool outputReached(const char* program, std::FILE* out, std::FILE* err, int earlierError) {
    errno = 0;
    if ((std::fflush(out) != 0 || std::ferror(out)) && earlierError == 0) {
        earlierError = errno != 0 ? errno : EIO;
    }
    if (earlierError == 0) {
        return true;
    }
    sayOutputFailed(program, err, earlierError);
    return false;
}

int printInformation(const char* program, const char* text, std::FILE* out, std::FILE* err) {
    std::fputs(text, out);
    return outputReached(program, out, err) ? 0 : 1;
}

std::string versionLine(const char* program) {
    return std::string(program) + " " VORLEN_VERSION "\n";
}
