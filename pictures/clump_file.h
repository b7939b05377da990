// ClumpFile: the clumps of a RenderWare file, for the tools that draw them.
//
// A file of ours holds one clump; files from elsewhere may hold several, one after another at
// the top level. The clumps are the sections there from the first on, as long as they are
// clumps: what follows the last is not looked at. A file whose first section is not a clump
// still has one "clump", the first section, which then fails to read: with "not a
// RenderWare stream: ..." as every program says it when the section is none of RenderWare's
// (rw/section_header.h), else with the reader's message, so that a caller has something to
// say about every file.
#pragma once

#include <cstdint>
#include <vector>

#include "stream/input_file.h"

class ClumpRenderer;
class RwClumpSection;
struct RenderOptions;
struct RgbaImage;

class ClumpFile {
  public:
    // Opens the file: "failed to open file %s for binary reading", with the system's reason.
    explicit ClumpFile(const char* path);

    // At least 1.
    uint32_t clumpCount() const { return static_cast<uint32_t>(offsets.size()); }
    // Reads clump `index` with the section readers; fails with their messages.
    void read(uint32_t index, RwClumpSection& clump);
    // The picture of clump `index`, drawn as `options` say; fails with the messages of
    // reading and drawing.
    RgbaImage draw(uint32_t index, ClumpRenderer& renderer, const RenderOptions& options);

  private:
    RsInputFile input;
    std::vector<uint32_t> offsets;  // of each clump's header
};
