// RwSectionInStream: the input stream through which sections are read back. It reads through
// another stream and keeps track of where the current section, and each section enclosing
// it, ends.
//
// Entering a section reads its 12-byte header (see section_header.h) and makes its end the
// current end; the end of the section it lies in goes onto a stack. A section ends by itself
// when the next one read begins at or beyond its end, so readers call endSection() only where
// they stop early:
//
//   beginSection(16)    clump        sectionEnd = clump end      stack: stream end
//   beginSection(1)     its Struct   sectionEnd = Struct end     stack: ..., clump end
//   beginSection(14)    frame list   sectionEnd = list end       stack: ..., clump end
//
// Every section must fit in the stream, and every read and checked move stays inside it; while
// a plug-in section is loaded (readExtensions) they stay inside that plug-in, whose unread rest
// is skipped afterwards. Positions only ever move forward, so no reader can loop.
#pragma once

#include <cstdint>
#include <deque>

#include "core/container.h"
#include "rw/section_header.h"
#include "stream/filtered_in_stream.h"

class RwOptional;

class RwSectionInStream : public FilteredInStream {
  public:
    // The whole inner stream, whose size must be set by now, is the outermost section.
    explicit RwSectionInStream(RsInStream& source, bool fullEffects = true)
        : FilteredInStream(source),
          sectionEnd(source.size()),
          fullMaterialEffects(fullEffects),
          readEnd(source.size()),
          fileEnd(source.size()) {}

    // Reads the next 12 bytes into sectionHeader. With an expected id other than 0, a different
    // id fails with "expected header of type %u at position %u, but got %u instead", naming the
    // position where the header starts (with idsInHex, the ids as 0x%X).
    void readSectionHeader(uint32_t expectedId);
    // Enters the next section, which must have the given id. A section whose content would
    // pass the end of the stream fails as skipping it would.
    void beginSection(uint32_t id);
    // Leaves the current section, skipping what was not read, and makes the enclosing section
    // current again.
    void endSection();
    // Moves to the end of the current section, skipping what was not read; the section stays
    // the current one.
    void skipToSectionEnd();
    // Reads the next header, which must have the given id, and skips its content unread as
    // skipChecked() skips; the section is not entered.
    void skipSection(uint32_t id);
    // Offers each plug-in section up to the current end to the holders in order; the first
    // that claims it loads it, and a section nobody claims is skipped by its size. A null
    // holder fails with "null pointer exception" when a section is offered to it.
    void readExtensions(const PtrArray<RwOptional>& plugins);

    // Fails as the read of `count` elements of `elementSize` bytes would, when they cannot all
    // be in the rest of the stream: "failed to alocate Array with %u elements" when no such
    // array can exist, else "failed reading %u Byte from file". Readers call it before they
    // size an array from a count in the file, so that a tiny file cannot make them allocate
    // gigabytes.
    void checkAvailable(uint32_t count, uint32_t elementSize) const;
    // Bytes between the position and the end of what may be read.
    uint32_t remaining() const {
        const uint32_t position = tell();
        return position < readEnd ? readEnd - position : 0;
    }

    // The end of what may be read: the stream's end, or the end of the plug-in being loaded.
    uint32_t size() const override { return readEnd; }
    // A read past size() fails with "failed reading %u Byte from file", whatever the inner
    // stream would say.
    void read(void* buffer, uint32_t count) override;

    // The last section header read.
    RwSectionHeader sectionHeader{};
    // Stream position at which the current section ends.
    uint32_t sectionEnd;
    // true: material effects use the full layout with every effect type; false: only the
    // short environment-map layout is accepted.
    bool fullMaterialEffects;
    // End positions of the enclosing sections, innermost at the back.
    std::deque<uint32_t> sectionEnds;
    // Messages give section ids in hex, for tools that show them so everywhere else.
    bool idsInHex = false;
    // For a reader that reports how large the arrays are but not what they hold: the large
    // arrays of geometries and their plug-ins are skipped, their counts kept (readBulkPart).
    // A read fails exactly where it would have failed with the arrays.
    bool countsOnly = false;

  private:
    // The end of the content of the section whose header was just read; fails when it passes
    // size().
    uint32_t contentEnd() const;
    // Fails with `message` for `bytes` from the position that pass size(): with past-the-end
    // facts when size() is the end of the file, not of a plug-in, which holds less than its
    // reader needs.
    template <typename... Args>
    [[noreturn]] void throwPast(uint64_t bytes, const MessageFormat& message, Args... args) const;

    uint32_t readEnd;
    uint32_t fileEnd;  // of the whole inner stream
};
