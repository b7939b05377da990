// Writes the gallery model file: make_gallery OUTPUT.mdl
#include <cstdio>

#include "samples/gallery_models.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_gallery OUTPUT.mdl\n");
        return 2;
    }
    const Bytes bytes = fixture::buildModelFile(galleryModels()).compressed();
    std::FILE* out = std::fopen(argv[1], "wb");
    // The data goes out as one item, so a partial write counts as failure. The result of fclose
    // matters too, because buffered bytes may reach the disk only then.
    if (out == nullptr || std::fwrite(bytes.data(), bytes.size(), 1, out) != 1 ||
        std::fclose(out) != 0) {
        std::fprintf(stderr, "make_gallery: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
