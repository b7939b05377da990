#include "render/gl_entry_points.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/messages.h"

#ifdef _WIN32
#define VORLEN_GL_DEFINE(type, name) type name = nullptr;
VORLEN_GL_REQUIRED(VORLEN_GL_DEFINE)
VORLEN_GL_OPTIONAL(VORLEN_GL_DEFINE)
#undef VORLEN_GL_DEFINE
#endif

namespace {

std::string glText(GLenum name) {
    const auto* text = reinterpret_cast<const char*>(glGetString(name));
    return text != nullptr ? text : "";
}

bool hasExtension(const std::string& extensions, const char* name) {
    const size_t length = std::strlen(name);
    for (size_t at = extensions.find(name); at != std::string::npos;
         at = extensions.find(name, at + 1)) {
        const bool starts = at == 0 || extensions[at - 1] == ' ';
        const bool ends = at + length == extensions.size() || extensions[at + length] == ' ';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

// "RENDERER gives OpenGL VERSION", and what it lacks after that: the driver's own words,
// which is what a user can look up.
[[noreturn]] void refuse(const char* lacking = nullptr) {
    std::string renderer = glText(GL_RENDERER);
    std::string version = glText(GL_VERSION);
    std::string found = (renderer.empty() ? "the driver" : renderer) + " gives OpenGL " +
                        (version.empty() ? "of no version" : version);
    if (lacking != nullptr) {
        found += std::string(" without ") + lacking;
    }
    throwMessage(msg::kNoOpenGl21, found.c_str());
}

template <typename Pointer>
bool found(GlLookup lookup, const char* name, Pointer& pointer) {
    const GlProc proc = lookup(name);
#ifdef _WIN32
    pointer = reinterpret_cast<Pointer>(proc);
#else
    (void)pointer;  // the library's own export, linked directly
#endif
    return proc != nullptr;
}

}  // namespace

OpenGlFeatures loadOpenGl(GlLookup lookup) {
    int major = 0;
    int minor = 0;
    if (std::sscanf(glText(GL_VERSION).c_str(), "%d.%d", &major, &minor) != 2 ||
        major * 10 + minor < 21) {
        refuse();
    }
    // Compatibility contexts, which these are, still list their extensions in one string.
    const std::string extensions = glText(GL_EXTENSIONS);
    if (major < 3 && !hasExtension(extensions, "GL_ARB_framebuffer_object")) {
        refuse("framebuffer objects");
    }
#define VORLEN_GL_REQUIRE(type, name)   \
    if (!found(lookup, #name, name)) { \
        refuse(#name);                  \
    }
    VORLEN_GL_REQUIRED(VORLEN_GL_REQUIRE)
#undef VORLEN_GL_REQUIRE
    OpenGlFeatures features;
    features.samplePositions =
        (major * 10 + minor >= 32 || hasExtension(extensions, "GL_ARB_texture_multisample")) &&
        found(lookup, "glGetMultisamplefv", glGetMultisamplefv);
    return features;
}
