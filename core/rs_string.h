// RsString: the owned, zero-terminated 8-bit text of the whole system.
//
// It is the type of every thrown error (the text is the message the user sees), of model
// names and of built paths. The empty text is the null pointer; copies are deep. Texts are
// bytes in the system's current code page and are never converted here.
#pragma once

#include <cstdint>
#include <cstdio>
#include <type_traits>

class RsString {
  public:
    RsString() noexcept = default;
    // A null or empty source gives the empty text (null pointer), never a lone zero byte.
    explicit RsString(const char* text);
    RsString(const RsString& other);
    RsString(RsString&& other) noexcept : characters(other.characters) {
        other.characters = nullptr;
    }
    ~RsString() { delete[] characters; }

    RsString& operator=(const RsString& other);
    RsString& operator=(RsString&& other) noexcept;
    RsString& operator=(const char* text);

    // The formatted builder: printf-style formatting with a first guess at the buffer size.
    // A longer text is formatted again at its full length, never cut. An empty result fails
    // with "failed to build String". Arguments are unsigned numbers and texts only, the two
    // kinds that messages carry.
    template <typename... Args>
    static RsString format(const char* format, unsigned initialSize, Args... args);

    // Makes room for a text of `length` characters and returns the writable array of
    // length + 1 bytes; its content is undefined until the caller writes a terminated text.
    char* reserve(uint32_t length);

    // Always a valid zero-terminated text: "" when the string is empty.
    const char* text() const noexcept { return characters ? characters : ""; }
    bool isEmpty() const noexcept { return characters == nullptr || characters[0] == '\0'; }
    uint32_t length() const noexcept;

  private:
    // The result of a first formatting attempt that fitted its buffer.
    static RsString fromFormatted(int length, const char* text);
    // Allocates length + 1 bytes or throws "failed to alocate %u Byte for String".
    static char* allocateText(uint32_t length);

    char* characters = nullptr;
};

bool operator==(const RsString& a, const RsString& b) noexcept;
bool operator==(const RsString& a, const char* b) noexcept;
inline bool operator!=(const RsString& a, const RsString& b) noexcept {
    return !(a == b);
}
inline bool operator!=(const RsString& a, const char* b) noexcept {
    return !(a == b);
}

namespace rs_string_detail {
template <typename T>
constexpr bool isMessageArgument =
    std::is_same_v<T, unsigned> || std::is_same_v<T, const char*> || std::is_same_v<T, char*>;
}

template <typename... Args>
RsString RsString::format(const char* format, unsigned initialSize, Args... args) {
    static_assert(sizeof...(Args) > 0, "a format without arguments is built from text");
    static_assert((rs_string_detail::isMessageArgument<Args> && ...),
                  "message arguments are unsigned numbers or texts");
    // Messages are short: the first attempt formats on the stack.
    constexpr unsigned stackSize = 256;
    char stackBuffer[stackSize];
    unsigned size = initialSize < 2 ? 2 : initialSize;
    if (size > stackSize) {
        size = stackSize;
    }
    int length = std::snprintf(stackBuffer, size, format, args...);
    if (length > 0 && static_cast<unsigned>(length) >= size) {
        // Too long for the first guess: format again into a buffer of the full length.
        RsString whole;
        char* buffer = whole.reserve(static_cast<uint32_t>(length));
        std::snprintf(buffer, static_cast<size_t>(length) + 1, format, args...);
        return whole;
    }
    return fromFormatted(length, stackBuffer);
}
