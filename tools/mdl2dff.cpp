// mdl2dff [-o DIR] [-q] [--ignore-checksum] FILE.mdl...: see mdl2dff_command.h.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "core/messages.h"
#include "tools/command_line.h"
#include "tools/mdl2dff_command.h"

int main(int argc, char** argv) {
    const bool utf8Terminal = prepareTerminal();
#ifdef SIGXFSZ
    // A file size limit (ulimit -f) would otherwise end the process in the middle of a
    // write, leaving its temporary file behind; ignored, the write fails and is cleaned up.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    int status = runMdl2dff(commandLineArguments(argc, argv), stdout, stderr, utf8Terminal);
    // The last of standard output is only known to have arrived once it is closed.
    errno = 0;
    if (std::fclose(stdout) != 0 && status != kMdl2dffFailure) {
        std::fprintf(stderr, "mdl2dff: standard output: %s (%s)\n", msg::kPrintFailed.text,
                     std::strerror(errno));
        status = kMdl2dffFailure;
    }
    return status;
}
