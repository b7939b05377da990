#include "core/rs_string.h"

#include <cstring>
#include <new>
#include <utility>

#include "core/allocation.h"
#include "core/messages.h"

namespace {

// Set while the storage-failure message itself is being built: if even that allocation
// fails, the thrown string is left empty instead of recursing into the same failure.
bool buildingAllocationMessage = false;

}  // namespace

char* RsString::allocateText(uint32_t length) {
    char* array = allocateArray<char>(static_cast<uint64_t>(length) + 1);
    if (array == nullptr) {
        if (buildingAllocationMessage) {
            throw RsString();
        }
        buildingAllocationMessage = true;
        try {
            RsString message =
                formatMessage(msg::kStringAllocationFailed, static_cast<unsigned>(length));
            buildingAllocationMessage = false;
            throw message;
        } catch (...) {
            buildingAllocationMessage = false;
            throw;
        }
    }
    return array;
}

RsString::RsString(const char* text) {
    if (text == nullptr || text[0] == '\0') {
        return;
    }
    size_t length = std::strlen(text);
    if (length > UINT32_MAX - 1) {
        length = UINT32_MAX - 1;  // beyond any array the platform allows; fails below
    }
    characters = allocateText(static_cast<uint32_t>(length));
    std::memcpy(characters, text, length + 1);
}

RsString::RsString(const RsString& other) : RsString(other.characters) {}

RsString& RsString::operator=(const RsString& other) {
    if (this != &other) {
        RsString copy(other);
        std::swap(characters, copy.characters);
    }
    return *this;
}

RsString& RsString::operator=(RsString&& other) noexcept {
    if (this != &other) {
        delete[] characters;
        characters = other.characters;
        other.characters = nullptr;
    }
    return *this;
}

RsString& RsString::operator=(const char* text) {
    // Built first, so that assigning a string's own text to it stays safe.
    RsString copy(text);
    std::swap(characters, copy.characters);
    return *this;
}

char* RsString::reserve(uint32_t length) {
    char* array = allocateText(length);
    delete[] characters;
    characters = array;
    characters[0] = '\0';
    return characters;
}

uint32_t RsString::length() const noexcept {
    return characters ? static_cast<uint32_t>(std::strlen(characters)) : 0;
}

RsString RsString::fromFormatted(int length, const char* text) {
    if (length <= 0) {
        throwMessage(msg::kFailedToBuildString);
    }
    return RsString(text);
}

bool operator==(const RsString& a, const RsString& b) noexcept {
    return std::strcmp(a.text(), b.text()) == 0;
}

bool operator==(const RsString& a, const char* b) noexcept {
    return std::strcmp(a.text(), b ? b : "") == 0;
}
