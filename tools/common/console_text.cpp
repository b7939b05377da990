#include "tools/common/console_text.h"

#include <cerrno>

#ifdef _WIN32

#include <io.h>
#include <windows.h>

#include <vector>

namespace {

// The console behind a C stream, or null for a file or a pipe.
HANDLE consoleOf(std::FILE* file) {
    const intptr_t handle = _get_osfhandle(_fileno(file));
    if (handle == -1) {
        return nullptr;
    }
    DWORD mode = 0;
    HANDLE console = reinterpret_cast<HANDLE>(handle);
    return GetConsoleMode(console, &mode) ? console : nullptr;
}

// The bytes of a character that the last write to each console cut off, completed by the
// next write: the two standard streams are all a program writes to a console.
struct Carry {
    HANDLE console = nullptr;
    std::string bytes;
};
Carry carries[2];

Carry& carryOf(HANDLE console) {
    for (Carry& carry : carries) {
        if (carry.console == console) {
            return carry;
        }
    }
    Carry& free = carries[0].console == nullptr ? carries[0] : carries[1];
    free.console = console;
    return free;
}

// How many bytes at the end of `text` begin a UTF-8 character that is not complete.
size_t incompleteTail(const std::string& text) {
    size_t back = 0;
    while (back < text.size() && back < 3 &&
           (static_cast<unsigned char>(text[text.size() - 1 - back]) & 0xC0) == 0x80) {
        ++back;
    }
    if (back == text.size()) {
        return 0;
    }
    const unsigned char lead = static_cast<unsigned char>(text[text.size() - 1 - back]);
    const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return length > back + 1 ? back + 1 : 0;
}

bool writeConsole(HANDLE console, const char* text, size_t size) {
    Carry& carry = carryOf(console);
    std::string bytes = carry.bytes + std::string(text, size);
    const size_t tail = incompleteTail(bytes);
    carry.bytes = bytes.substr(bytes.size() - tail);
    bytes.resize(bytes.size() - tail);
    if (bytes.empty()) {
        return true;
    }
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::vector<wchar_t> wide(static_cast<size_t>(length > 0 ? length : 0));
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(),
                        length);
    size_t done = 0;
    while (done < wide.size()) {
        DWORD written = 0;
        if (!WriteConsoleW(console, wide.data() + done, static_cast<DWORD>(wide.size() - done),
                           &written, nullptr) ||
            written == 0) {
            errno = EIO;
            return false;
        }
        done += written;
    }
    return true;
}

}  // namespace

bool writeText(std::FILE* file, const char* text, size_t size) {
    if (HANDLE console = consoleOf(file)) {
        // What the C library holds of the stream goes first, to keep the order.
        std::fflush(file);
        return writeConsole(console, text, size);
    }
    return size == 0 || std::fwrite(text, 1, size, file) == size;
}

bool isTerminal(std::FILE* file) {
    return consoleOf(file) != nullptr;
}

unsigned terminalWidth(std::FILE* file) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    HANDLE console = consoleOf(file);
    if (console == nullptr || !GetConsoleScreenBufferInfo(console, &info)) {
        return 0;
    }
    return static_cast<unsigned>(info.srWindow.Right - info.srWindow.Left + 1);
}

#else

#include <sys/ioctl.h>
#include <unistd.h>

bool writeText(std::FILE* file, const char* text, size_t size) {
    return size == 0 || std::fwrite(text, 1, size, file) == size;
}

bool isTerminal(std::FILE* file) {
    return isatty(fileno(file)) == 1;
}

unsigned terminalWidth(std::FILE* file) {
    struct winsize size;
    if (ioctl(fileno(file), TIOCGWINSZ, &size) != 0) {
        return 0;
    }
    return size.ws_col;
}

#endif

bool writeText(std::FILE* file, const std::string& text) {
    return writeText(file, text.data(), text.size());
}
