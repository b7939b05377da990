#include "rw/string_section.h"

#include <cstring>

#include "core/allocation.h"

void RwStringSection::resize(uint32_t newCount) {
    FourCCString::resize(newCount);
    if (this->count != 0) {
        std::memset(data, 0, this->count);
    }
}

void RwStringSection::assign(const char* text) {
    assign(text, text == nullptr ? 0 : static_cast<uint32_t>(strnlen(text, kMaxArrayBytes)));
}

void RwStringSection::assign(const char* characters, uint32_t length) {
    const uint32_t textLength = characters != nullptr ? lengthUpToZero(characters, length) : 0;
    // n + 1 rounded up to a multiple of 4, so four zeros for the empty text. Built aside and
    // swapped in, so that the source may be this string's own bytes.
    const uint64_t padded = (uint64_t{textLength} + 4) & ~uint64_t{3};
    if (padded > kMaxArrayBytes) {
        throwMessage(msg::kArrayAllocationFailed, static_cast<unsigned>(textLength));
    }
    FourCCString built;
    built.allocate(static_cast<uint32_t>(padded), nullptr);
    char* bytes = built.getData();
    if (textLength != 0) {
        std::memcpy(bytes, characters, textLength);
    }
    std::memset(bytes + textLength, 0, padded - textLength);
    swapBlocks(built);
}
