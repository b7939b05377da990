// Writes the sample model file: make_sample samples/figure.mdl
#include <cstdio>

#include "fixtures/bytes_file.h"
#include "samples/sample_model.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample OUTPUT.mdl\n");
        return 2;
    }
    const Bytes bytes = fixture::buildModelFile(sampleFigure()).compressed();
    if (!fixture::writeBytes(argv[1], bytes)) {
        std::fprintf(stderr, "make_sample: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
