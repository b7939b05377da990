// The picture module: mdl2dff --preview's pictures in a shared module of their own, which
// mdl2dff loads at run time (dlopen) only when it is asked for a preview. The renderer
// brings Mesa's off-screen OpenGL with LLVM, libpng and FreeType, a score of shared
// libraries whose loading would otherwise be paid by every start of the converter.
//
// The module and the program meet in C: one exported function, kPreviewModuleEntry, gives
// the table of calls below. Failures cross as an outcome and texts, never as exceptions, and
// the program rethrows them as the failures they were. The table carries the version of the
// build that made it, so that a module of another build is refused rather than misread.
#pragma once

#include <cstdint>

namespace preview_module {

// Raised with every change to the table or to what its calls mean.
inline constexpr uint32_t kVersion = 1;

inline constexpr char kEntry[] = "vorlenPreviewModule";

// What write() did. kMessage is a plain message (RsString), kFailure a message with its
// cause (RsFailure).
enum Outcome : int32_t {
    kWritten = 0,
    kMessage = 1,
    kFailure = 2,
    kOutOfMemory = 3,
    kUnexpected = 4,
};

extern "C" {

struct Calls {
    uint32_t version;  // kVersion of the module's build
    // A new preview (a ModelPreview: its renderer is made for the first picture); null when
    // there is no memory for it.
    void* (*create)();
    void (*destroy)(void* preview);
    // Draws the written model file at `modelPath` into the picture beside it. On kWritten
    // *text is the picture's path; on kMessage and kFailure the message, and on kFailure
    // *cause its cause. The texts belong to the preview and last until its next call.
    int32_t (*write)(void* preview, const char* modelPath, const char** text, const char** cause);
};

using Entry = const Calls* (*)();

}  // extern "C"

}  // namespace preview_module
