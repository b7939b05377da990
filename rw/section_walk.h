// The tree of section headers as a file's bytes lay it out, walked from the headers alone:
// it shows every section, known or not, and goes as far as the bytes go even when the readers
// fail, which is what one looks at when a file does not read. The sections that hold
// sections (rw/section_ids.h) are entered, except inside an extension, where only plug-ins
// are.
//
// What the headers show wrong is a finding of the check (rw/clump_check.h), and so are what
// readers trip over whatever holds it: a section that does not fit in its parent, bytes too
// few for a header, a texture name longer than readers copy, a bone hierarchy of another
// version, a version stamp of no release readers know, a string without bytes. The walk
// also notes each geometry's Struct and first plug-ins as stored (RwGeometryLayout), which
// the check of the geometry as read compares with what the readers kept.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/rs_stream.h"
#include "rw/clump_check.h"
#include "rw/finding.h"

// One header of the tree.
struct RwSectionEntry {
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
class RwSectionVisitor {
  public:
    // One header, in file order. When `hasChildren`, the entries up to the matching
    // endChildren() lie in its content.
    virtual void section(const RwSectionEntry& entry, bool hasChildren) = 0;
    virtual void endChildren() = 0;
    // The name or the mask name of a texture section, after section(): its text up to the
    // first zero byte, at most kLongestTextureName bytes of it.
    virtual void textureName(const std::string& name) { static_cast<void>(name); }

    static constexpr uint32_t kLongestTextureName = 4096;

  protected:
    RwSectionVisitor() = default;
    RwSectionVisitor(const RwSectionVisitor&) = default;
    RwSectionVisitor& operator=(const RwSectionVisitor&) = default;
    ~RwSectionVisitor() = default;
};

struct RwSectionWalk {
    std::vector<RwFinding> findings;
    // The layouts of the clump's geometries, in the order the walk met them.
    std::vector<RwGeometryLayout> layouts;
};

// Walks the sections of the whole file, handing each header to `tree` when one is given.
// The walk reads only what lies inside the file; it fails (with the stream's message) only
// when the file no longer holds the bytes its size promised: it changed, or the disk failed.
// What the visitor throws passes through.
RwSectionWalk walkSections(RsInStream& file, RwSectionVisitor* tree = nullptr);

// The library version alone, as "3.6.0.3", of a stamp of either form (libraryVersion).
std::string versionText(uint32_t stamp);
