// Writes the sample model file, or the models of the README's contact sheet:
//   make_sample samples/figure.mdl
//   make_sample --gallery gallery.mdl
#include <cstdio>
#include <cstring>

#include "fixtures/bytes_file.h"
#include "samples/gallery_models.h"
#include "samples/sample_model.h"

int main(int argc, char** argv) {
    const bool gallery = argc == 3 && std::strcmp(argv[1], "--gallery") == 0;
    if (argc != 2 && !gallery) {
        std::fprintf(stderr, "usage: make_sample [--gallery] OUTPUT.mdl\n");
        return 2;
    }
    const char* path = argv[argc - 1];
    const Bytes bytes = (gallery ? fixture::buildModelFile(galleryModels())
                                 : fixture::buildModelFile(sampleFigure()))
                            .compressed();
    if (!fixture::writeBytes(path, bytes)) {
        std::fprintf(stderr, "make_sample: cannot write %s\n", path);
        return 1;
    }
    return 0;
}
