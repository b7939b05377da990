// OffscreenContext on Mesa's off-screen library. Built where the platform is not Windows.
#include "render/offscreen_context.h"

#include <GL/osmesa.h>

#include "core/messages.h"

namespace {

// OSMesa draws into memory of the caller's; pictures never reach it (they are read from a
// framebuffer object), yet a context needs a buffer to be current.
constexpr GLsizei kBufferSide = 1;

GlProc lookUp(const char* name) {
    return reinterpret_cast<GlProc>(OSMesaGetProcAddress(name));
}

}  // namespace

struct OffscreenContext::Platform {
    OSMesaContext mesa = nullptr;
    // The buffer lives here rather than in a picture, so that the context never holds a
    // pointer into memory it does not own.
    unsigned char buffer[4 * kBufferSide * kBufferSide] = {};

    ~Platform() {
        if (mesa != nullptr) {
            OSMesaDestroyContext(mesa);
        }
    }
};

OffscreenContext::OffscreenContext() : platform(std::make_unique<Platform>()) {
    const int attributes[] = {OSMESA_FORMAT,
                              OSMESA_RGBA,
                              OSMESA_DEPTH_BITS,
                              0,  // pictures are drawn into framebuffers of their own
                              OSMESA_STENCIL_BITS,
                              0,
                              OSMESA_ACCUM_BITS,
                              0,
                              // The newest version that runs what older ones run; whether
                              // it reaches 2.1 is loadOpenGl's to say.
                              OSMESA_PROFILE,
                              OSMESA_COMPAT_PROFILE,
                              0};
    platform->mesa = OSMesaCreateContextAttribs(attributes, nullptr);
    if (platform->mesa == nullptr) {
        throwMessage(msg::kNoOffscreenContext);
    }
    makeCurrent();
    found = loadOpenGl(lookUp);
}

OffscreenContext::~OffscreenContext() = default;

void OffscreenContext::makeCurrent() {
    if (OSMesaMakeCurrent(platform->mesa, platform->buffer, GL_UNSIGNED_BYTE, kBufferSide,
                          kBufferSide) != GL_TRUE) {
        throwMessage(msg::kNoOffscreenContext);
    }
}
