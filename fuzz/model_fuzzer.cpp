// Opens arbitrary bytes as a model file and reads every model in it, then the same bytes
// wrapped as a compressed file. Reading may fail only with an RsString: anything else that
// escapes, and every crash, leak or undefined behaviour, is a finding.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mdl/qvr_model_list.h"
#include "stream/buffer_stream.h"

namespace {

// The face array is sized from the mesh header's count alone (zero faces beyond what the
// splits hold), up to 2 GiB; building those is covered by the tests and only costs the
// fuzzer memory and time.
constexpr uint32_t maxFacesBuilt = 1u << 16;

void readEveryModel(const uint8_t* data, size_t size) {
    BufferStream file(static_cast<uint32_t>(size));
    file.writeIfAny(data, static_cast<uint32_t>(size));
    file.seek(0);
    try {
        QvrModelList list(file);
        while (auto model = list.nextModel()) {
            for (const QvrMeshEntry& entry : model->meshes()) {
                if (entry.mesh->triangleCount <= maxFacesBuilt) {
                    DataContainer<MeshFace> faces;
                    entry.mesh->buildFaces(faces);
                }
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
    readEveryModel(data, size);
    std::vector<uint8_t> packed = wrapCompressed(data, size);
    if (!packed.empty()) {
        readEveryModel(packed.data(), packed.size());
    }
    return 0;
}
