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

#include <utility>

#include "core/messages.h"
#include "core/rs_string.h"

class RsFailure : public RsString {
  public:
    RsFailure(RsString message, RsString cause)
        : RsString(std::move(message)), cause_(std::move(cause)) {}

    const RsString& cause() const { return cause_; }

  private:
    RsString cause_;
};

// Builds the message as throwMessage() does and throws it with `cause`.
template <typename... Args>
[[noreturn]] void throwWithCause(const RsString& cause, const MessageFormat& message,
                                 Args... args) {
    if constexpr (sizeof...(Args) == 0) {
        throw RsFailure(RsString(message.text), cause);
    } else {
        throw RsFailure(RsString::format(message.text, message.initialSize, args...), cause);
    }
}
