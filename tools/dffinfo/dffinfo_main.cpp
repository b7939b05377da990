#include <cerrno>
#include <cstdio>
#include <iostream>
#include <streambuf>

#include "tools/common/command_line.h"
#include "tools/dffinfo/dffinfo.h"

namespace {

// Standard output through the C library, in blocks, keeping the system's reason for the
// first write that failed: by the time the program ends, errno has long been reused.
class StandardOutput final : public std::streambuf {
  public:
    StandardOutput() { setp(block, block + sizeof block); }

    // Keeps `why` (an errno value) as the reason, unless an earlier failure gave one.
    void fail(int why = errno) {
        if (!failed) {
            failed = true;
            reason = why;
        }
    }

    bool failed = false;
    int reason = 0;

  protected:
    int_type overflow(int_type c) override {
        if (!drain()) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override {
        if (drain() && std::fflush(stdout) != 0) {
            fail();
        }
        return failed ? -1 : 0;
    }

  private:
    // Hands what is in the block to the C library; false once anything failed.
    bool drain() {
        const size_t count = static_cast<size_t>(pptr() - pbase());
        if (!failed && count != 0 && std::fwrite(pbase(), 1, count, stdout) != count) {
            fail();
        }
        setp(block, block + sizeof block);
        return !failed;
    }

    char block[1 << 16];
};

}  // namespace

int main(int argc, char* argv[]) {
    prepareTerminal();
    StandardOutput output;
    std::ostream out(&output);
    const int status = runDffInfo(commandLineArguments(argc, argv), out, std::cerr);
    // A full disk or a closed pipe may show only when the buffered rest goes out, or at the
    // close: a report that was lost must not end in success.
    out.flush();
    const int closeError = closeStandardOutput();
    if (closeError != 0) {
        output.fail(closeError);
    }
    if (!output.failed) {
        return status;
    }
    // std::cerr writes through to stderr, so this line follows the program's own.
    sayOutputFailed("dffinfo", stderr, output.reason);
    return status == 2 ? 2 : 1;
}
