// Writes the sample model file: make_sample samples/figure.mdl
#include <cstdio>

#include "samples/sample_model.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_sample OUTPUT.mdl\n");
        return 2;
    }
    const Bytes bytes = fixture::buildModelFile(sampleFigure()).compressed();
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr || std::fwrite(bytes.data(), bytes.size(), 1, out) != 1 ||
        std::fclose(out) != 0) {
        std::fprintf(stderr, "make_sample: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
