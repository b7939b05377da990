// Writes the hostile model files at the sizes the converter's bounds are measured at, for
// measuring peak memory, bytes written and time of whole runs from outside:
//
//   make_hostile_files FOLDER
//   /usr/bin/time -v mdl2dff -o out FOLDER/lying-triangles.mdl
//
//   unfilled-2g.mdl        16 bytes declaring 2^31 - 1 uncompressed bytes
//   lying-triangles.mdl    a mesh header counting 268,435,455 triangles, one split of one
//   lying-triangles-12.mdl the same mesh through 12 mesh links
//   mesh-links-300k.mdl    300 KB: a mesh of half of it, named by links filling the rest
//   model-offsets-1m.mdl   a model of about 300 KB of .dff, listed by 1 MB of entries
#include <cstdio>
#include <string>

#include "fixtures/bytes_file.h"
#include "fixtures/hostile_models.h"

namespace {

bool write(const std::string& path, const Bytes& bytes) {
    const bool written = fixture::writeBytes(path, bytes);
    if (!written) {
        std::fprintf(stderr, "make_hostile_files: cannot write %s\n", path.c_str());
    }
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_hostile_files FOLDER\n");
        return 2;
    }
    using namespace fixture::hostile;
    const std::string folder = argv[1];
    bool ok = write(folder + "/unfilled-2g.mdl", unfilledDeclaredSize());
    ok &= write(folder + "/lying-triangles.mdl", lyingTriangleCount().bytes);
    ok &= write(folder + "/lying-triangles-12.mdl",
                lyingTriangleCount(kLargestTriangleCount, 12).bytes);
    ok &= write(folder + "/mesh-links-300k.mdl", repeatedMeshLinks(300 * 1024).bytes);
    ok &= write(folder + "/model-offsets-1m.mdl", repeatedModelOffsets(1024 * 1024).bytes);
    return ok ? 0 : 1;
}
