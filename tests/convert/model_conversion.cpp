#include "tests/convert/model_conversion.h"

#include <string>
#include <vector>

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

Bytes convertedByTheRun(const fixture::Model& model) {
    TempDir dir;
    writeFile(dir.file("in.mdl"), fixture::buildModelFile(model).compressed());
    std::vector<std::string> files;
    ExtractionOptions options;
    options.written = [&](const RsString& path) { files.push_back(path.text()); };
    extractModels(dir.file("in.mdl").c_str(), dir.path().c_str(), options);
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? Bytes{} : readFile(files[0]);
}
