// OffscreenContext: an OpenGL context that draws into framebuffers of its own, with no
// window on any screen: OpenGL 2.1 or later with framebuffer objects, its entry points found
// (gl_entry_points.h).
//
// On Linux it is Mesa's off-screen library (OSMesa), which needs no display, graphics card or
// window system and draws the same everywhere. On Windows it is the driver's OpenGL, reached
// through WGL: a hidden window of its own gives the pixel format and the context, which is
// made with wglCreateContextAttribsARB where the driver has it. Nothing is ever drawn into
// the window or OSMesa's own buffer: pictures are drawn, resolved and read in framebuffer
// objects, which are the same on both.
//
// A context is current on the thread that made it; makeCurrent() makes it current again
// should another context have been made current meanwhile.
#pragma once

#include <memory>

#include "render/gl_entry_points.h"

class OffscreenContext {
  public:
    // Makes the context current. Fails with "failed to create an off-screen OpenGL context"
    // (with the system's reason as its cause where there is one) when there is none, and
    // with "no OpenGL 2.1 with framebuffer objects: %s" when its OpenGL is too old
    // (loadOpenGl).
    OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;
    // Its objects (framebuffers, buffers, the program) go with it.
    ~OffscreenContext();

    void makeCurrent();
    const OpenGlFeatures& features() const { return found; }

  private:
    struct Platform;
    std::unique_ptr<Platform> platform;
    OpenGlFeatures found;
};
