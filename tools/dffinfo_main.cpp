#include <iostream>

#include "tools/dffinfo.h"

int main(int argc, char* argv[]) {
    return runDffInfo(argc, argv, std::cout, std::cerr);
}
