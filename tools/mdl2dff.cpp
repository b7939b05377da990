// mdl2dff [-o DIR] [-q] [--ignore-checksum] FILE.mdl...: see mdl2dff_command.h.
#include <langinfo.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/messages.h"
#include "tools/mdl2dff_command.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
#ifdef SIGXFSZ
    // A file size limit (ulimit -f) would otherwise end the process in the middle of a
    // write, leaving its temporary file behind; ignored, the write fails and is cleaned up.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    const bool utf8Terminal = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    std::vector<std::string> arguments(argv + 1, argv + argc);
    int status = runMdl2dff(arguments, stdout, stderr, utf8Terminal);
    // The last of standard output is only known to have arrived once it is closed.
    errno = 0;
    if (std::fclose(stdout) != 0 && status != kMdl2dffFailure) {
        std::fprintf(stderr, "mdl2dff: standard output: %s (%s)\n", msg::kPrintFailed.text,
                     std::strerror(errno));
        status = kMdl2dffFailure;
    }
    return status;
}
