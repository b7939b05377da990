// How dffinfo looks at one file: its first header, the tree of section headers as the bytes
// lay it out (rw/section_walk.h), and the clump as the section readers read it
// (dffinfo_description.h).
#pragma once

#include <cstdint>
#include <string>

#include "core/rs_stream.h"
#include "rw/section_header.h"
#include "rw/section_walk.h"
#include "tools/dffinfo/dffinfo_description.h"

// The first header of a file, looked at before anything else.
struct DffFileHead {
    uint32_t size = 0;
    bool hasHeader = false;  // the file holds at least one header's 12 bytes
    RwSectionHeader header{};
};

DffFileHead readFileHead(RsInStream& file);

// False when the first section is of a type that RenderWare streams do not use (a model
// container, an image, a text): nothing in such a file means what the reports would say.
// Files too short for one header are left to the readers, which say so.
bool isRenderWareStream(const DffFileHead& head);

// Walks the tree, handing each header to `tree` when one is given, then reads the clump and,
// with `check`, checks what it reads; without, the large arrays are only counted, not read,
// and the findings are only those of the walk. The file is read where it lies, as far as
// each part needs, and again by the description's readFrames and readGeometries. Failures
// of the readers end in the description's `error` ("out of memory" when the heap runs out);
// what the visitor throws passes through.
DffDescription inspectDff(RsInStream& file, RwSectionVisitor* tree, bool check = true,
                          bool fullMaterialEffects = true);
