// A failure that knows its cause.
//
// The message is the system's own text, and every program shows it as it stands. The
// cause is what the program could see beyond it: the operating system's reason ("No space
// left on device"), often with the path it concerns, or what the input turned out to be
// ("not a model file"). Only the command line adds it, as "MESSAGE (CAUSE)"; the window
// shows the message alone.
//
// It is an RsString, so everything that catches messages catches it too.
#pragma once

#include <cstring>
#include <string>
#include <utility>

#include "core/messages.h"
#include "core/rs_string.h"

class RsFailure : public RsString {
  public:
    RsFailure(RsString message, RsString cause)
        : RsString(std::move(message)), causeText(std::move(cause)) {}

    const RsString& cause() const { return causeText; }

  private:
    RsString causeText;
};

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
