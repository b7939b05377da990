// write_clump_files FOLDER: writes RenderWare files that no model file converts to, for the
// glTF checks against the validator and Blender: a tri-strip grid, a clump without frames,
// and the fixtures' fully populated clumps.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/picture_clumps.h"
#include "fixtures/rw_sections.h"
#include "stream/replacing_file_out_stream.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_clump_files FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<std::pair<const char*, RwClumpSection>> clumps;
    clumps.emplace_back("strips.dff", fixture::singleGeometryClump(fixture::stripGeometry(8, 5)));
    // A geometry that no frame or atomic places.
    clumps.emplace_back("frameless.dff", fixture::clumpOf({}, {fixture::stripGeometry(2, 2)}, {}));
    clumps.emplace_back("full.dff", fixture::fullClump());
    clumps.emplace_back("small.dff", fixture::smallClump());
    try {
        for (auto& [name, clump] : clumps) {
            RsReplacingFileOutStream out((folder + "/" + name).c_str());
            clump.write(out);
            out.commit();
        }
    } catch (const RsString& message) {
        std::fprintf(stderr, "write_clump_files: %s\n", message.text());
        return 1;
    }
    return 0;
}
