// The picture module: mdl2dff --preview's pictures in a shared module of their own, which
// mdl2dff loads at run time (dlopen) only when it is asked for a preview. The renderer
// brings Mesa's off-screen OpenGL with LLVM, libpng and FreeType, a score of shared
// libraries whose loading would otherwise be paid by every start of the converter.
//
// The module and the program meet in C: one exported function, kPreviewModuleEntry, gives
// the table of calls below. Failures cross as an outcome and texts, never as exceptions, and
// the program rethrows them as the failures they were. The table carries the version of the
// build that made it, so that a module of another build is refused rather than misread.
//
// The module draws and encodes; it writes no file. It hands the PNG bytes to the program,
// which writes them like its other outputs, so that one process has one set of temporary
// files and one clean-up of them on a signal.
#pragma once

#include <cstdint>

namespace preview_module {

// Raised with every change to the table or to what its calls mean. 3: useTextures().
inline constexpr uint32_t kVersion = 3;

inline constexpr char kEntry[] = "vorlenPreviewModule";

// What a call did. kMessage is a plain message (RsString), kFailure a message with its
// cause (RsFailure).
enum Outcome : int32_t {
    kDone = 0,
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
    // From the next picture on, the materials are drawn with the pictures of their textures
    // in `folder`, as dffrender --textures draws them. A texture without a picture is not
    // said here: the dictionaries made of the same folder beside the models say it. On
    // kMessage and kFailure the folder cannot be read, *text (and *cause) saying why; the
    // texts belong to the preview and last until its next call.
    int32_t (*useTextures)(void* preview, const char* folder, const char** text,
                           const char** cause);
    // Draws the written model file at `modelPath` as the picture beside it. On kDone *png
    // and *size are the bytes of its PNG file and *text the file's path; on kMessage and
    // kFailure *text is the message, and on kFailure *cause its cause. The bytes and texts
    // belong to the preview and last until its next call.
    int32_t (*draw)(void* preview, const char* modelPath, const unsigned char** png, uint64_t* size,
                    const char** text, const char** cause);
};

using Entry = const Calls* (*)();

}  // extern "C"

}  // namespace preview_module
