// The OpenGL the renderer calls. Every file of render/ that draws includes this header
// instead of the system's OpenGL headers, so that the drawing code is the same on every
// platform.
//
// Pictures need OpenGL 2.1 (shaders, vertex buffers) with framebuffer objects, as OpenGL 3.0
// or ARB_framebuffer_object have them (multisampled renderbuffers and the blit that resolves
// them). Mesa's off-screen library exports all of it, and it is called directly. Windows'
// opengl32 exports OpenGL 1.1 alone; the rest belongs to the driver and is found at run time
// (wglGetProcAddress) once its context is current: there each of those calls is a pointer of
// the lists below, under its usual name.
#pragma once

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#include <windows.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif

// The calls past OpenGL 1.1 that every picture makes: a driver without one of them cannot
// draw at all. X(type, name) for each.
#define VORLEN_GL_REQUIRED(X)                                                    \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                                     \
    X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)                         \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                                         \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                               \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                             \
    X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                               \
    X(PFNGLBUFFERDATAPROC, glBufferData)                                         \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)                 \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                                   \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                   \
    X(PFNGLCREATESHADERPROC, glCreateShader)                                     \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                   \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                         \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                   \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)                       \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                                     \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, glDisableVertexAttribArray)             \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)               \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)               \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                                         \
    X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                                 \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                               \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                             \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                           \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                     \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                             \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                       \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                         \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                       \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)                       \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, glRenderbufferStorageMultisample) \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                                     \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                                           \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                                           \
    X(PFNGLUNIFORMMATRIX3FVPROC, glUniformMatrix3fv)                             \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                             \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                                         \
    X(PFNGLVERTEXATTRIB2FPROC, glVertexAttrib2f)                                 \
    X(PFNGLVERTEXATTRIB3FPROC, glVertexAttrib3f)                                 \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)

// Calls that pictures do without: the sample positions of a multisampled framebuffer
// (OpenGL 3.2, ARB_texture_multisample), without which no triangle is culled.
#define VORLEN_GL_OPTIONAL(X) X(PFNGLGETMULTISAMPLEFVPROC, glGetMultisamplefv)

#ifdef _WIN32
#define VORLEN_GL_DECLARE(type, name) extern type name;
VORLEN_GL_REQUIRED(VORLEN_GL_DECLARE)
VORLEN_GL_OPTIONAL(VORLEN_GL_DECLARE)
#undef VORLEN_GL_DECLARE
#endif

// What the current context has beyond the calls every picture needs.
struct OpenGlFeatures {
    // glGetMultisamplefv, with which the triangles between the samples are left out
    // (sample_cull.h).
    bool samplePositions = false;
};

// An entry point of the current context by its name, or null; only the calls past
// OpenGL 1.1 are asked for.
using GlProc = void (*)();
using GlLookup = GlProc (*)(const char* name);

// Checks that the current context has OpenGL 2.1 with framebuffer objects and every call of
// VORLEN_GL_REQUIRED, finding them with `lookup` (on Windows, they are set from it), and
// returns its features. Fails with "no OpenGL 2.1 with framebuffer objects: %s", which says
// what the driver has: "GDI Generic gives OpenGL 1.1.0".
OpenGlFeatures loadOpenGl(GlLookup lookup);
