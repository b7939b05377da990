// How dffinfo looks at one file: its first header, the tree of section headers as the bytes
// lay it out, and the clump as the section readers read it (dffinfo_description.h).
//
// The tree is walked from the headers alone, so it shows every section, known or not, and
// goes as far as the bytes go even when the readers fail: that is what one looks at when a
// file does not read. The sections that hold sections (rw/section_ids.h) are entered, except
// inside an extension, where only plug-ins are.
#pragma once

#include <cstdint>
#include <string>

#include "rw/section_header.h"
#include "stream/buffer_stream.h"
#include "tools/dffinfo/dffinfo_description.h"

// The first header of a file, looked at before anything else.
struct DffFileHead {
    uint32_t size = 0;
    bool hasHeader = false;  // the file holds at least one header's 12 bytes
    RwSectionHeader header{};
};

DffFileHead readFileHead(const BufferStream& file);

// False when the first section is of a type that RenderWare streams do not use (a model
// container, an image, a text): nothing in such a file means what the reports would say.
// Files too short for one header are left to the readers, which say so.
bool isRenderWareStream(const DffFileHead& head);

// One header of the tree.
struct DffSectionEntry {
    uint32_t offset = 0;  // of the header
    uint32_t id = 0;
    uint32_t size = 0;  // content size, as the header says
    uint32_t stamp = 0;
    uint32_t depth = 0;  // 0 for the top level
    // The content runs past its parent or the end of the file; what follows it in the parent
    // cannot be found.
    bool cut = false;
    // Not a header: `size` bytes at `offset` that are too few for one.
    bool stray = false;
    // String sections and frame names: the text up to its first zero, at most kPreviewLength
    // bytes of it.
    bool hasText = false;
    std::string text;

    static constexpr uint32_t kPreviewLength = 64;
};

// Receives the tree as it is walked.
class DffTreeVisitor {
  public:
    // One header, in file order. When `hasChildren`, the entries up to the matching
    // endChildren() lie in its content.
    virtual void section(const DffSectionEntry& entry, bool hasChildren) = 0;
    virtual void endChildren() = 0;
    // The name or the mask name of a texture section, after section(): its text up to the
    // first zero byte, at most kLongestTextureName bytes of it.
    virtual void textureName(const std::string& name) { static_cast<void>(name); }

    static constexpr uint32_t kLongestTextureName = 4096;

  protected:
    DffTreeVisitor() = default;
    DffTreeVisitor(const DffTreeVisitor&) = default;
    DffTreeVisitor& operator=(const DffTreeVisitor&) = default;
    ~DffTreeVisitor() = default;
};

// Walks the tree, handing each header to `tree` when one is given, then reads the clump and
// checks what it reads. Failures of the readers end in the description's `error` ("out of
// memory" when the heap runs out); what the visitor throws passes through.
DffDescription inspectDff(BufferStream& file, DffTreeVisitor* tree,
                          bool fullMaterialEffects = true);
