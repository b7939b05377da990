#include "pictures/clump_file.h"

#include "render/clump_renderer.h"
#include "rw/clump_reading.h"
#include "rw/clump_section.h"
#include "rw/section_header.h"
#include "rw/section_in_stream.h"

ClumpFile::ClumpFile(const char* path) : input(path) {
    const uint64_t size = input.size();
    uint64_t offset = 0;
    // A header must fit whole. The sum is 64-bit, so a huge section size ends the loop instead of
    // wrapping to an earlier offset.
    while (offset + kRwHeaderSize <= size) {
        input.seek(static_cast<uint32_t>(offset));
        RwSectionHeader header;
        input.read(&header, sizeof header);
        if (header.id != kRwClumpId) {
            break;
        }
        offsets.push_back(static_cast<uint32_t>(offset));
        offset += kRwHeaderSize + uint64_t{header.size};
    }
    if (offsets.empty()) {
        offsets.push_back(0);
    }
}

void ClumpFile::read(uint32_t index, RwClumpSection& clump) {
    if (index == 0) {
        requireRenderWareStream(input);
    }
    input.seek(offsets.at(index));
    RwSectionInStream in(input);
    uint32_t cameras = 0;
    readClump(in, clump, cameras);
}

RgbaImage ClumpFile::draw(uint32_t index, ClumpRenderer& renderer, const RenderOptions& options) {
    RwClumpSection clump;
    read(index, clump);
    return renderer.render(clump, options);
}
