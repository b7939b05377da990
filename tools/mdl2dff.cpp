// mdl2dff [-o DIR] [-q] FILE.mdl...: see mdl2dff_command.h.
#include <langinfo.h>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tools/mdl2dff_command.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    const bool utf8Terminal = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return runMdl2dff(arguments, stdout, stderr, utf8Terminal);
}
