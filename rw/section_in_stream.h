// RwSectionInStream: the input stream through which sections are read back. It reads through
// another stream and keeps track of where the current section, and each section enclosing
// it, ends.
//
// Only its state exists so far; the operations that enter and leave sections come with the
// section reader.
#pragma once

#include <cstdint>
#include <deque>

#include "rw/section_header.h"
#include "stream/filtered_in_stream.h"

class RwSectionInStream : public FilteredInStream {
  public:
    // The whole inner stream is the outermost section.
    explicit RwSectionInStream(RsInStream& inner, bool fullMaterialEffects = true)
        : FilteredInStream(inner),
          sectionEnd(inner.size()),
          fullMaterialEffects(fullMaterialEffects) {}

    // The last section header read.
    RwSectionHeader sectionHeader{};
    // Stream position at which the current section ends.
    uint32_t sectionEnd;
    // true: material effects use the full layout with every effect type; false: only the
    // short environment-map layout is accepted.
    bool fullMaterialEffects;
    // End positions of the enclosing sections, innermost at the back.
    std::deque<uint32_t> sectionEnds;
};
