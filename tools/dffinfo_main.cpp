#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <streambuf>

#include "core/messages.h"
#include "tools/dffinfo.h"

namespace {

// Standard output through the C library, keeping the system's reason for the first write
// that failed: by the time the program ends, errno has long been reused.
class StandardOutput final : public std::streambuf {
  public:
    void fail() {
        if (!failed) {
            failed = true;
            reason = errno;
        }
    }

    bool failed = false;
    int reason = 0;

  protected:
    std::streamsize xsputn(const char* text, std::streamsize count) override {
        if (failed) {
            return 0;
        }
        const size_t written = std::fwrite(text, 1, static_cast<size_t>(count), stdout);
        if (written != static_cast<size_t>(count)) {
            fail();
        }
        return static_cast<std::streamsize>(written);
    }
    int_type overflow(int_type c) override {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        const char character = traits_type::to_char_type(c);
        return xsputn(&character, 1) == 1 ? c : traits_type::eof();
    }
    int sync() override {
        if (!failed && std::fflush(stdout) != 0) {
            fail();
        }
        return failed ? -1 : 0;
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    StandardOutput output;
    std::ostream out(&output);
    const int status = runDffInfo(argc, argv, out, std::cerr);
    // A full disk or a closed pipe may show only when the buffered rest goes out, or at the
    // close: a report that was lost must not end in success.
    out.flush();
    if (std::fclose(stdout) != 0) {
        output.fail();
    }
    if (!output.failed) {
        return status;
    }
    std::cerr << "dffinfo: standard output: " << msg::printFailed.text;
    if (output.reason != 0) {
        std::cerr << " (" << std::strerror(output.reason) << ")";
    }
    std::cerr << "\n";
    return status == 2 ? 2 : 1;
}
