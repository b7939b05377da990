// window_probe PROGRAM.exe TITLE WIDTH HEIGHT: checks that the program file holds the icon
// group resource "aaaa", waits until a top-level window of that title is shown, checks that
// its client area is WIDTH x HEIGHT, then asks it to close as its close box does (WM_CLOSE).
// Exit status 0 when all of that holds; the caller checks that the program then ends by
// itself, with status 0, and which icon the window shows (Wine hands icons to no other
// process, but puts the window's icon on its X window).
//
// The window program takes no command line, so it is examined from outside, the way a user
// sees it.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::wstring widened(const char* text) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length > 0 ? length : 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text, -1, &wide[0], length);
    wide.resize(wide.size() - 1);
    return wide;
}

int fail(const char* what) {
    std::fprintf(stderr, "window_probe: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: window_probe PROGRAM.exe TITLE WIDTH HEIGHT\n");
        return 2;
    }
    const std::wstring program = widened(argv[1]);
    const std::wstring title = widened(argv[2]);
    const long width = std::atol(argv[3]);
    const long height = std::atol(argv[4]);

    // The icon is a resource of the program file itself, named "aaaa".
    HMODULE image = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (image == nullptr) {
        return fail("cannot open the program file");
    }
    const bool hasIcon =
        FindResourceW(image, L"AAAA", MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */) != nullptr;
    FreeLibrary(image);
    if (!hasIcon) {
        return fail("the program has no icon group resource \"aaaa\"");
    }

    // The window exists from its creation on; it is ready when it is shown, after its icon
    // has been set.
    HWND window = nullptr;
    for (int waited = 0; waited < 600; ++waited) {
        window = FindWindowW(nullptr, title.c_str());
        if (window != nullptr && IsWindowVisible(window)) {
            break;
        }
        Sleep(100);
    }
    if (window == nullptr || !IsWindowVisible(window)) {
        return fail("no window of that title was shown within a minute");
    }

    int status = 0;
    RECT client{};
    GetClientRect(window, &client);
    if (client.right - client.left != width || client.bottom - client.top != height) {
        std::fprintf(stderr, "window_probe: client area %ld x %ld, expected %ld x %ld\n",
                     client.right - client.left, client.bottom - client.top, width, height);
        status = 1;
    }
    std::printf("window_probe: \"%s\", client area %ld x %ld\n", argv[2],
                client.right - client.left, client.bottom - client.top);
    PostMessageW(window, WM_CLOSE, 0, 0);
    return status;
}
