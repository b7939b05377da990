#include "tests/convert/model_conversion.h"

#include "convert/extraction.h"
#include "mdl/qvr_model_list.h"
#include "rw/clump_section.h"

std::optional<Bytes> convertInMemory(const Bytes& file, Checksum checksum) {
    try {
        MemoryInStream in(file);
        QvrModelList list(in, checksum);
        MemoryOutStream out;
        while (auto model = list.nextModel()) {
            if (clumpBytesFor(*model) > clumpBytesAllowed(list.dataSize())) {
                return std::nullopt;
            }
            RwClumpSection clump(model->getNodes(), model->getMeshes(), model->getAtomicPairs());
            clump.write(out);
        }
        return out.bytes();
    } catch (const RsString&) {
        return std::nullopt;
    }
}

Bytes expectedDff(const fixture::Model& model) {
    return convertInMemory(fixture::buildModelFile(model).bytes).value();
}
