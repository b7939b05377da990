// Writes the sample model file, the models of the README's contact sheet, or the pictures
// of the sample's textures (FOLDER/NAME.png for each texture NAME):
//   make_sample samples/figure.mdl
//   make_sample --gallery gallery.mdl
//   make_sample --textures FOLDER
#include <cstdio>
#include <cstring>

#include "fixtures/bytes_file.h"
#include "samples/gallery_models.h"
#include "samples/sample_model.h"
#include "samples/sample_pictures.h"

int main(int argc, char** argv) {
    const bool gallery = argc == 3 && std::strcmp(argv[1], "--gallery") == 0;
    const bool textures = argc == 3 && std::strcmp(argv[1], "--textures") == 0;
    if (argc != 2 && !gallery && !textures) {
        std::fprintf(stderr, "usage: make_sample [--gallery] OUTPUT.mdl | --textures FOLDER\n");
        return 2;
    }
    if (textures) {
        if (!writeSamplePictures(argv[2])) {
            std::fprintf(stderr, "make_sample: cannot write the pictures into %s\n", argv[2]);
            return 1;
        }
        return 0;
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
