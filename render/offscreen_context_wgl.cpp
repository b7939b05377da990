// OffscreenContext on Windows' OpenGL (WGL). Built on Windows only.
//
// WGL makes contexts only for a window's device context, so the context has a window of its
// own that is never shown; what it draws goes into framebuffer objects, since the pixels of a
// hidden window belong to no one and a driver may leave them undrawn.
#include "render/offscreen_context.h"

#include <GL/wglext.h>

#include <cstdint>
#include <string>

#include "core/messages.h"
#include "core/rs_failure.h"
#include "stream/file_system.h"

namespace {

constexpr wchar_t kWindowClass[] = L"vorlen off-screen OpenGL";

// Fails with Windows' reason for the last failure, after the step that failed.
[[noreturn]] void fail(const char* step) {
    const std::string reason = fileSystem::systemErrorText(GetLastError());
    throwSystemFailure(reason.empty() ? "Windows gives no reason" : reason.c_str(), step,
                       msg::kNoOffscreenContext);
}

// The program or DLL this code is linked into, for which the window class is registered.
HINSTANCE thisModule() {
    HMODULE module = nullptr;
    GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&thisModule), &module);
    return module;
}

// The driver's entry point of the current context. Some drivers answer a name they do not
// know with 1, 2, 3 or -1 instead of null; opengl32 keeps OpenGL 1.1 to itself.
GlProc lookUp(const char* name) {
    PROC proc = wglGetProcAddress(name);
    const auto value = reinterpret_cast<intptr_t>(proc);
    if (value >= -1 && value <= 3) {
        proc = GetProcAddress(GetModuleHandleW(L"opengl32.dll"), name);
    }
    return reinterpret_cast<GlProc>(proc);
}

}  // namespace

struct OffscreenContext::Platform {
    HWND window = nullptr;
    HDC dc = nullptr;  // the window's own (CS_OWNDC): it goes with the window
    HGLRC context = nullptr;

    ~Platform() {
        if (context != nullptr) {
            if (wglGetCurrentContext() == context) {
                wglMakeCurrent(nullptr, nullptr);
            }
            wglDeleteContext(context);
        }
        if (window != nullptr) {
            DestroyWindow(window);
        }
    }

    void makeWindow() {
        WNDCLASSEXW windowClass = {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_OWNDC;
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = thisModule();
        windowClass.lpszClassName = kWindowClass;
        // A second context of the process finds the class there already. It is never
        // unregistered: its window procedure is the system's, and the module stays loaded.
        if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
            fail("window class");
        }
        window = CreateWindowExW(WS_EX_TOOLWINDOW, kWindowClass, L"", WS_POPUP, 0, 0, 1, 1,
                                 nullptr, nullptr, thisModule(), nullptr);
        if (window == nullptr) {
            fail("hidden window");
        }
        dc = GetDC(window);
        if (dc == nullptr) {
            fail("device context");
        }
    }

    // A format of the driver's own: drivers give formats without double buffering or depth
    // to Windows' generic OpenGL 1.1, which has no framebuffer objects.
    void choosePixelFormat() {
        PIXELFORMATDESCRIPTOR format = {};
        format.nSize = sizeof format;
        format.nVersion = 1;
        format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        format.iPixelType = PFD_TYPE_RGBA;
        format.cColorBits = 32;
        format.cAlphaBits = 8;
        format.cDepthBits = 24;
        format.iLayerType = PFD_MAIN_PLANE;
        const int chosen = ChoosePixelFormat(dc, &format);
        if (chosen == 0 || !SetPixelFormat(dc, chosen, &format)) {
            fail("pixel format");
        }
    }

    void makeContext() {
        context = wglCreateContext(dc);
        if (context == nullptr) {
            fail("context");
        }
        makeCurrent();
        // The driver's own way to ask for a version: it gives OpenGL 2.1 or any later one
        // that runs what 2.1 runs. Without it, the first context is all there is.
        const auto createAttribs = reinterpret_cast<PFNWGLCREATECONTEXTATTRIBSARBPROC>(
            lookUp("wglCreateContextAttribsARB"));
        if (createAttribs == nullptr) {
            return;
        }
        const int attributes[] = {WGL_CONTEXT_MAJOR_VERSION_ARB, 2, WGL_CONTEXT_MINOR_VERSION_ARB,
                                  1, 0};
        const HGLRC versioned = createAttribs(dc, nullptr, attributes);
        if (versioned == nullptr) {
            return;
        }
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(context);
        context = versioned;
        makeCurrent();
    }

    void makeCurrent() {
        // The window's messages, sent to it by other programs (a broadcast of a changed
        // setting), are answered here: a thread that never answers holds its senders up.
        MSG message;
        while (PeekMessageW(&message, window, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
        if (wglGetCurrentContext() != context && !wglMakeCurrent(dc, context)) {
            fail("making it current");
        }
    }
};

OffscreenContext::OffscreenContext() : platform(std::make_unique<Platform>()) {
    platform->makeWindow();
    platform->choosePixelFormat();
    platform->makeContext();
    found = loadOpenGl(lookUp);
}

OffscreenContext::~OffscreenContext() = default;

void OffscreenContext::makeCurrent() {
    platform->makeCurrent();
}
