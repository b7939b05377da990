// Opens arbitrary bytes as a model file and converts every model in it the way the
// extraction run does, into a stream that only counts the bytes, then the same bytes
// wrapped as a compressed file. Converting may fail only with an RsString: anything else
// that escapes, and every crash, leak or undefined behaviour, is a finding, as is a
// conversion that takes more than its bound or writes another size than it announced.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "convert/extraction.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_support.h"
#include "mdl/qvr_model_list.h"
#include "rw/clump_section.h"

namespace {

[[noreturn]] void fail(const char* what) {
    failFinding("model", what);
}

void convertEveryModel(const uint8_t* data, size_t size) {
    BufferStream file;
    if (!loadInput(data, size, file)) {
        return;
    }
    try {
        QvrModelList list(file);
        // As in the run, a model listed again is converted once.
        std::unordered_set<uint32_t> converted;
        for (uint32_t offset : list.modelOffsets()) {
            if (!converted.insert(offset).second) {
                continue;
            }
            auto model = list.modelAt(offset);
            // Every count is bounded by the file now: the faces of every mesh are built.
            for (const QvrMeshEntry& entry : model->getMeshes()) {
                DataContainer<MeshFace> faces;
                entry.mesh->buildFaces(faces);
            }
            const uint64_t bytes = clumpBytesFor(*model);
            if (bytes > clumpBytesAllowed(list.dataSize())) {
                continue;  // the run refuses it before building it
            }
            RwClumpSection clump(model->getNodes(), model->getMeshes(), model->getAtomicPairs());
            CountingOutStream out;
            const int64_t announced = clump.getSize();
            clump.write(out);
            if (static_cast<uint64_t>(announced) != out.written) {
                fail("a clump wrote another size than it announced");
            }
            // The bound judges clumps by this estimate, which must neither exceed them nor
            // fall far short of them.
            if (out.written < bytes) {
                fail("a clump came out smaller than its estimate");
            }
            if (out.written > 2 * bytes + 4096) {
                fail("a clump came out far larger than its estimate");
            }
        }
    } catch (const RsString&) {
        // Bad input ends with a message; that is the expected outcome for most inputs.
    }
}

// "ZRVQ", the exact size, then a zlib stream of the bytes.
std::vector<uint8_t> wrapCompressed(const uint8_t* data, size_t size) {
    uLongf packedSize = compressBound(static_cast<uLong>(size));
    std::vector<uint8_t> out(8 + packedSize);
    const uint32_t words[2] = {0x5156525A, static_cast<uint32_t>(size)};
    for (int w = 0; w < 2; ++w) {
        for (int i = 0; i < 4; ++i) {
            out[4 * w + i] = static_cast<uint8_t>(words[w] >> (8 * i));
        }
    }
    if (compress2(out.data() + 8, &packedSize, data, static_cast<uLong>(size), 1) != Z_OK) {
        return {};
    }
    out.resize(8 + packedSize);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 24)) {
        return 0;
    }
    convertEveryModel(data, size);
    std::vector<uint8_t> packed = wrapCompressed(data, size);
    if (!packed.empty()) {
        convertEveryModel(packed.data(), packed.size());
    }
    return 0;
}
