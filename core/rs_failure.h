// A failure that knows its cause.
//
// The message is the system's own text, and every program shows it as it stands. The
// cause is what the program could see beyond it: the operating system's reason ("No space
// left on device"), often with the path it concerns, or what the input turned out to be,
// as the facts of what was read (InputDamage), which the command line words in the user's
// words (tools/common/failure_causes.h). Only the command line adds it, as "MESSAGE
// (CAUSE)"; the window shows the message alone.
//
// It is an RsString, so everything that catches messages catches it too.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "core/messages.h"
#include "core/rs_string.h"

// What an input that did not read turned out to be, as far as the bytes read tell.
struct InputDamage {
    enum Kind : uint8_t {
        kNone,
        // The data needs bytes past the end of what holds it: a read, skip or move that
        // would end at `needed` in `size` bytes. A file of 0 bytes is an empty file.
        kPastTheEnd,
        // A plain file whose first bytes are no list of models: too short for the list's
        // head, or a head that leads to no whole entry.
        kNotAModelFile,
        // The compressed data ends before its last block: `needed` bytes of the `size` it
        // declares were decoded.
        kCompressedEndsEarly,
        // Codes or blocks that no compressor makes.
        kCompressedDamaged,
        // The data decodes, but not to the bytes its checksum was made of.
        kChecksum,
        // The model data contradicts itself (a loop, a count past its records, a part that
        // points past the `size` bytes of the data when `needed` is not 0).
        kModelDataDamaged,
        // A compressed model container where a RenderWare file was expected.
        kModelContainer,
    };

    Kind kind = kNone;
    uint64_t size = 0;
    uint64_t needed = 0;

    static InputDamage pastTheEnd(uint64_t size, uint64_t needed) {
        return {kPastTheEnd, size, needed};
    }
};

class RsFailure : public RsString {
  public:
    RsFailure(RsString message, RsString cause)
        : RsString(std::move(message)), causeText(std::move(cause)) {}
    RsFailure(RsString message, InputDamage damage)
        : RsString(std::move(message)), inputDamage(damage) {}

    const RsString& cause() const { return causeText; }
    const InputDamage& damage() const { return inputDamage; }

  private:
    RsString causeText;
    InputDamage inputDamage;
};

// The failure being handled, seen as `kind` by a reader that knows what it was reading: its
// message stays, and so do the numbers of past-the-end facts. A failure with the system's
// reason (a disk that failed), or with facts of another kind already, passes unchanged, as
// does anything that is no RsString (no memory). Call it inside a catch block.
[[noreturn]] void rethrowAs(InputDamage::Kind kind);

// Whether the failure being handled is a read, skip or move past the end of its stream.
// Call it inside a catch block.
bool handlingPastTheEnd();

// The message with past-the-end facts, for the streams' reads, skips and moves that would
// end at `needed` in a stream of `size` bytes.
template <typename... Args>
[[noreturn]] void throwPastTheEnd(uint64_t size, uint64_t needed, const MessageFormat& message,
                                  Args... args) {
    throw RsFailure(formatMessage(message, args...), InputDamage::pastTheEnd(size, needed));
}

// The system's reason, after "PATH: " when a path is given.
inline RsString systemCause(const char* reason, const char* path = nullptr) {
    return path == nullptr ? RsString(reason) : RsString::format("%s: %s", 64, path, reason);
}

// Throws the message with the system's `reason` as its cause (about `path` when one is
// given).
template <typename... Args>
[[noreturn]] void throwSystemFailure(const char* reason, const char* path,
                                     const MessageFormat& message, Args... args) {
    RsString cause = systemCause(reason, path);
    throw RsFailure(formatMessage(message, args...), std::move(cause));
}

// Throws the message with the C library's reason for the error number `error` (as errno
// holds it) as its cause, or as a plain message when there is no error number to tell.
template <typename... Args>
[[noreturn]] void throwSystemFailure(int error, const char* path, const MessageFormat& message,
                                     Args... args) {
    if (error == 0) {
        throwMessage(message, args...);
    }
    throwSystemFailure(std::strerror(error), path, message, args...);
}

// "MESSAGE (CAUSE)" of the RsFailure being handled, "MESSAGE" of any other RsString: a
// failure as the libraries hand it on inside a warning. Call it in a block that catches an
// RsString.
inline std::string handledFailureText() {
    try {
        throw;
    } catch (const RsFailure& failure) {
        return std::string(failure.text()) + " (" + failure.cause().text() + ")";
    } catch (const RsString& failure) {
        return failure.text();
    }
}
