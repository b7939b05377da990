/*
 * Turns C texts into counted byte arrays without their zero, and keeps four-byte-padded texts at a
 * multiple of 4 whether sized by a caller or from a stream.
 */
#include "core/strings.h"

#include <cstring>

namespace {

uint32_t textLength(const char* text) {
    if (text == nullptr) {
        return 0;
    }
    size_t length = std::strlen(text);
    // Capped because a plain cast would wrap: 4 GiB would become 0.
    return length > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(length);
}

}  // namespace

uint32_t lengthUpToZero(const char* characters, uint32_t size) {
    // The search stops at `size`, so a full field without a terminator is not overrun.
    const void* zero = size != 0 ? std::memchr(characters, 0, size) : nullptr;
    return zero != nullptr ? static_cast<uint32_t>(static_cast<const char*>(zero) - characters)
                           : size;
}

void SizedString::assign(const char* text) {
    allocate(textLength(text), text);
}

void SerializableString::assign(const char* text) {
    allocate(textLength(text), text);
}

uint32_t FourCCString::roundedCount(uint32_t count) {
    // 5 becomes 8, and 8 stays 8. In 32 bits, counts above 4294967292 would wrap to 0.
    uint64_t rounded = (static_cast<uint64_t>(count) + 3) & ~uint64_t{3};
    if (rounded > UINT32_MAX) {
        throwMessage(msg::kArrayAllocationFailed, static_cast<unsigned>(count));
    }
    return static_cast<uint32_t>(rounded);
}

void FourCCString::resize(uint32_t newCount) {
    allocate(roundedCount(newCount), nullptr);
}

void FourCCString::readCountHeader(RsInStream& in) {
    release();
    const uint32_t storedCount = in.readUInt32();
    allocate(roundedCount(storedCount), nullptr);
}

StringArray::StringArray(const char* first, const char* second) {
    allocate(2, nullptr);
    data[0] = first;
    data[1] = second;
}
