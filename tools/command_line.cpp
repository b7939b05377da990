/*
 * Gives a program its arguments and readies its terminal, in one form for Windows and another for
 * other systems. On Windows the wide command line is turned into UTF-8 and the console's code page
 * is switched, the old one being kept in a global for the exit handler. Elsewhere argv is copied
 * and the locale names the character set.
 */
#include "tools/command_line.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32

// shellapi.h needs the declarations of windows.h before it.
#include <windows.h>

#include <shellapi.h>

namespace {

std::string utf8Of(const wchar_t* wide) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    // The length -1 makes the count include the terminating zero: 1 means an empty text and 0 a
    // failed conversion, and both return an empty string.
    if (length <= 1) {
        return std::string();
    }
    std::string text(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, &text[0], length, nullptr, nullptr);
    text.resize(static_cast<size_t>(length - 1));
    return text;
}

UINT consoleCodePageAtStart = 0;

// An exit handler takes no arguments, which is why the old code page is in a global.
void restoreConsoleCodePage() {
    SetConsoleOutputCP(consoleCodePageAtStart);
}

}  // namespace

std::vector<std::string> commandLineArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        return std::vector<std::string>(argv + 1, argv + argc);
    }
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        arguments.push_back(utf8Of(wide[i]));
    }
    LocalFree(wide);
    return arguments;
}

bool prepareTerminal() {
    std::setlocale(LC_ALL, "");
    // 0 when there is no console: the output goes to a file or a pipe, as UTF-8 all the same.
    consoleCodePageAtStart = GetConsoleOutputCP();
    if (consoleCodePageAtStart != 0 && consoleCodePageAtStart != CP_UTF8 &&
        SetConsoleOutputCP(CP_UTF8)) {
        std::atexit(restoreConsoleCodePage);
    }
    return true;
}

#else

#include <langinfo.h>

std::vector<std::string> commandLineArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

bool prepareTerminal() {
    std::setlocale(LC_ALL, "");
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

#endif
