#include "rw/section_in_stream.h"

#include "core/allocation.h"
#include "rw/optional_section.h"

namespace {

// Narrows what may be read to one plug-in section while it is loaded, and widens it back
// whichever way the load ends.
class ReadLimit {
  public:
    ReadLimit(uint32_t& end, uint32_t limit) : readEnd(end), saved(end) { readEnd = limit; }
    ReadLimit(const ReadLimit&) = delete;
    ReadLimit& operator=(const ReadLimit&) = delete;
    ~ReadLimit() { readEnd = saved; }

  private:
    uint32_t& readEnd;
    const uint32_t saved;
};

}  // namespace

void RwSectionInStream::readSectionHeader(uint32_t expectedId) {
    read(&sectionHeader, sizeof sectionHeader);
    if (expectedId != 0 && sectionHeader.id != expectedId) {
        throwMessage(idsInHex ? msg::kUnexpectedHeaderInHex : msg::kUnexpectedHeader,
                     static_cast<unsigned>(expectedId),
                     static_cast<unsigned>(tell() - sizeof sectionHeader),
                     static_cast<unsigned>(sectionHeader.id));
    }
}

template <typename... Args>
void RwSectionInStream::throwPast(uint64_t bytes, const MessageFormat& message,
                                  Args... args) const {
    if (readEnd == fileEnd) {
        throwPastTheEnd(fileEnd, tell() + bytes, message, args...);
    }
    throwMessage(message, args...);
}

uint32_t RwSectionInStream::contentEnd() const {
    if (sectionHeader.size > remaining()) {
        throwPast(sectionHeader.size, msg::kCannotSkip, static_cast<unsigned>(sectionHeader.size),
                  static_cast<unsigned>(tell()));
    }
    return tell() + sectionHeader.size;
}

void RwSectionInStream::beginSection(uint32_t id) {
    readSectionHeader(id);
    const uint32_t end = contentEnd();
    // A section ends together with its last child. So a section that ends where the current
    // one ends lies inside it, and an enclosing section that ends where the new one ends is
    // still open: leaving that last child must give its parent back, not the section around
    // the parent.
    if (end <= sectionEnd) {
        sectionEnds.push_back(sectionEnd);
    } else {
        // The current section is over, and so is every enclosing one that ends before this.
        while (!sectionEnds.empty() && sectionEnds.back() < end) {
            sectionEnds.pop_back();
        }
    }
    sectionEnd = end;
}

void RwSectionInStream::endSection() {
    skipToSectionEnd();
    if (!sectionEnds.empty()) {
        sectionEnd = sectionEnds.back();
        sectionEnds.pop_back();
    }
}

void RwSectionInStream::skipToSectionEnd() {
    if (tell() < sectionEnd) {
        seekChecked(sectionEnd);
    }
}

void RwSectionInStream::skipSection(uint32_t id) {
    readSectionHeader(id);
    skipChecked(sectionHeader.size);
}

void RwSectionInStream::readExtensions(const PtrArray<RwOptional>& plugins) {
    const uint32_t extensionEnd = sectionEnd;
    const size_t enclosing = sectionEnds.size();
    while (tell() < sectionEnd) {
        readSectionHeader(0);
        const uint32_t end = contentEnd();
        bool claimed = false;
        {
            // A load reads by the counts inside the section: when they ask for more than the
            // section holds, the load fails instead of reading the sections that follow.
            ReadLimit limit(readEnd, end);
            for (uint32_t i = 0; i < plugins.getCount() && !claimed; ++i) {
                claimed = plugins.required(i).tryRead(*this);
            }
        }
        // Unclaimed sections are skipped whole, and so is whatever a load left unread (a bone
        // hierarchy without a node, colours behind a tag of 0, data a newer writer appended).
        seekChecked(end);
        // Sections that a load entered (textures, Structs) do not outlive it, even when their
        // sizes disagree: the extension goes on to its own end.
        sectionEnd = extensionEnd;
        if (sectionEnds.size() > enclosing) {
            sectionEnds.resize(enclosing);
        }
    }
}

void RwSectionInStream::checkAvailable(uint32_t count, uint32_t elementSize) const {
    const uint64_t bytes = uint64_t{count} * elementSize;
    if (bytes <= remaining()) {
        return;
    }
    if (bytes > kMaxArrayBytes) {
        throwMessage(msg::kArrayAllocationFailed, static_cast<unsigned>(count));
    }
    throwPast(bytes, msg::kReadFailed, static_cast<unsigned>(bytes));
}

void RwSectionInStream::read(void* buffer, uint32_t count) {
    if (count > remaining()) {
        throwPast(count, msg::kReadFailed, static_cast<unsigned>(count));
    }
    FilteredInStream::read(buffer, count);
}
