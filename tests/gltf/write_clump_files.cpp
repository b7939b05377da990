// write_clump_files FOLDER: writes RenderWare files that no model file converts to, for the
// glTF checks against the validator and Blender: a tri-strip grid, a clump without frames,
// and the fixtures' fully populated clumps.
// write_clump_files --random COUNT FOLDER: writes random-0001.dff ... of the clumps made at
// random from the seeds 1 to COUNT (fixtures/random_clumps.h), with skeletons that only turn
// and move, which Blender's bones can hold.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/picture_clumps.h"
#include "fixtures/random_clumps.h"
#include "fixtures/rw_sections.h"
#include "stream/replacing_file_out_stream.h"

int main(int argc, char** argv) {
    const bool random = argc == 4 && std::string(argv[1]) == "--random";
    if (argc != 2 && !random) {
        std::fprintf(stderr, "usage: write_clump_files [--random COUNT] FOLDER\n");
        return 2;
    }
    const std::string folder = argv[argc - 1];
    std::vector<std::pair<std::string, RwClumpSection>> clumps;
    if (random) {
        const auto count = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
        for (uint32_t seed = 1; seed <= count; ++seed) {
            char name[32];
            std::snprintf(name, sizeof name, "random-%04u.dff", static_cast<unsigned>(seed));
            fixture::RandomClumpOptions options;
            options.rigidSkeleton = true;
            clumps.emplace_back(name, fixture::randomClump(seed, options));
        }
    } else {
        clumps.emplace_back("strips.dff",
                            fixture::singleGeometryClump(fixture::stripGeometry(8, 5)));
        // A geometry that no frame or atomic places.
        clumps.emplace_back("frameless.dff",
                            fixture::clumpOf({}, {fixture::stripGeometry(2, 2)}, {}));
        clumps.emplace_back("full.dff", fixture::fullClump());
        clumps.emplace_back("small.dff", fixture::smallClump());
    }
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
