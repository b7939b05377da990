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

// The system's reason for the error number `error` (as errno holds it), after "PATH: "
// when a path is given.
inline RsString systemCause(int error, const char* path = nullptr) {
    const char* reason = std::strerror(error);
    return path == nullptr ? RsString(reason) : RsString::format("%s: %s", 64, path, reason);
}

// Throws the message with the system's reason for `error` as its cause (about `path` when
// one is given), or as a plain message when there is no error number to tell.
template <typename... Args>
[[noreturn]] void throwSystemFailure(int error, const char* path, const MessageFormat& message,
                                     Args... args) {
    if (error == 0) {
        throwMessage(message, args...);
    }
    RsString cause = systemCause(error, path);
    throw RsFailure(formatMessage(message, args...), std::move(cause));
}
