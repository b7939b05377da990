#include "tools/common/command_output.h"

#include <cerrno>

#include "core/eight_bit_text.h"
#include "core/file_paths.h"
#include "tools/common/command_line.h"
#include "tools/common/common_messages.h"
#include "tools/common/console_text.h"

namespace {

using Clock = std::chrono::steady_clock;

// A run that ends within this shows no progress at all.
constexpr auto kProgressDelay = std::chrono::seconds(1);
// Redrawing faster than this only makes the line flicker.
constexpr auto kProgressInterval = std::chrono::milliseconds(100);

// The characters of a UTF-8 text, as a terminal counts them (wide characters aside).
size_t characters(const std::string& text) {
    size_t count = 0;
    for (char c : text) {
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }
    return count;
}

// The last `keep` characters of a UTF-8 text.
std::string lastCharacters(const std::string& text, size_t keep) {
    size_t start = text.size();
    while (start > 0 && keep > 0) {
        --start;
        if ((static_cast<unsigned char>(text[start]) & 0xC0) != 0x80) {
            --keep;
        }
    }
    return text.substr(start);
}

}  // namespace

CommandOutput::CommandOutput(const char* program, std::FILE* outStream, std::FILE* errStream,
                             bool utf8)
    : name(program), out(outStream), err(errStream), utf8Terminal(utf8) {}

CommandOutput::~CommandOutput() {
    endProgress();
}

std::string CommandOutput::shown(const std::string& text) const {
    return shownText(text.c_str(), utf8Terminal);
}

std::string CommandOutput::shownPath(const std::string& path) const {
    return shown(nativeSeparators(path));
}

std::string CommandOutput::shownInput(const std::string& path) const {
    return path == "-" ? std::string(msg::common::kStandardInput) : shownPath(path);
}

void CommandOutput::say(const std::string& text) {
    line(err, std::string(name) + ": " + text + "\n");
}

void CommandOutput::about(const std::string& file, const std::string& text) {
    line(err, std::string(name) + ": " + file + ": " + text + "\n");
}

void CommandOutput::failed(const std::string& file, const char* emptyMessage) {
    about(file, currentFailure(utf8Terminal, emptyMessage));
}

void CommandOutput::written(const std::string& path) {
    if (silent) {
        return;
    }
    print(escapeControlCharacters(nativeSeparators(path)) + "\n");
}

void CommandOutput::print(const std::string& text) {
    line(out, text);
    errno = 0;
    if (std::fflush(out) != 0 && outError == 0) {
        outError = errno != 0 ? errno : EIO;
    }
}

bool CommandOutput::outputReached(int earlierError) {
    return ::outputReached(name, out, err, outError != 0 ? outError : earlierError);
}

void CommandOutput::line(std::FILE* stream, const std::string& text) {
    // A line for the terminal that shows the progress goes above it.
    const bool passes = drawnLength != 0 && (stream == err || outOnTerminal);
    if (passes) {
        hideProgress();
    }
    errno = 0;
    if (!writeText(stream, text) && stream == out && outError == 0) {
        outError = errno != 0 ? errno : EIO;
    }
    if (passes) {
        drawProgress();
    }
}

void CommandOutput::startProgress(size_t inputs) {
    showsProgress = !silent && isTerminal(err);
    outOnTerminal = showsProgress && isTerminal(out);
    total = inputs;
    done = 0;
    started = Clock::now();
}

void CommandOutput::progress(size_t finished, const std::string& working) {
    if (!showsProgress) {
        return;
    }
    done = finished;
    current = working;
    const Clock::time_point now = Clock::now();
    if (now - started < kProgressDelay ||
        (drawnLength != 0 && now - lastDrawn < kProgressInterval)) {
        return;
    }
    drawProgress();
}

void CommandOutput::drawProgress() {
    lastDrawn = Clock::now();
    const std::string head =
        std::string(name) + ": [" + std::to_string(done) + "/" + std::to_string(total) + "] ";
    std::string text = head + current;
    // One character short of the width: a terminal that wraps at its last column would move
    // the line down with every redraw.
    const unsigned width = terminalWidth(err);
    if (width > characters(head) + 4 && characters(text) >= width) {
        text = head + "..." + lastCharacters(current, width - 1 - characters(head) - 3);
    }
    const size_t length = characters(text);
    std::string drawn = "\r" + text;
    if (length < drawnLength) {
        drawn += std::string(drawnLength - length, ' ') + "\r" + text;
    }
    writeText(err, drawn);
    std::fflush(err);
    drawnLength = length;
}

void CommandOutput::hideProgress() {
    if (drawnLength == 0) {
        return;
    }
    writeText(err, "\r" + std::string(drawnLength, ' ') + "\r");
    std::fflush(err);
    drawnLength = 0;
}

void CommandOutput::endProgress() {
    hideProgress();
    showsProgress = false;
}
