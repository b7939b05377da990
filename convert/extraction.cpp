#include "convert/extraction.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "mdl/qvr_model_list.h"
#include "rw/clump_section.h"
#include "stream/file_stream.h"

namespace {

// The stream's size comes from the file system: the file stream does not measure itself.
// Files of 4 GiB or more are outside what the format's 32-bit offsets can address.
uint32_t fileSize(const char* path) {
    struct stat status;
    if (stat(path, &status) != 0 || status.st_size < 0) {
        return 0;
    }
    return status.st_size > static_cast<off_t>(UINT32_MAX) ? UINT32_MAX
                                                           : static_cast<uint32_t>(status.st_size);
}

}  // namespace

RsString outputPathFor(const char* directory, const RsString& modelName) {
    const char* dir = directory ? directory : "";
    const uint32_t dirLength = static_cast<uint32_t>(std::strlen(dir));
    const uint32_t nameLength = modelName.length();
    // Directory, "/", name, ".dff" and the terminating zero.
    RsString path;
    char* text = path.reserve(dirLength + nameLength + 5);
    std::snprintf(text, static_cast<size_t>(dirLength) + nameLength + 6, "%s/%s.%s", dir,
                  modelName.text(), "dff");
    for (char* c = text + dirLength + 1; c < text + dirLength + 1 + nameLength; ++c) {
        if (*c == '/' || *c == '\\') {
            *c = '_';
        }
    }
    return path;
}

void extractModels(const char* inputPath, const char* outputDirectory,
                   const WrittenFileListener& written) {
    RsFileInStream input(inputPath, RsFileStream::binary);
    input.setSize(fileSize(inputPath));
    QvrModelList models(input);
    while (std::shared_ptr<QvrModel> model = models.nextModel()) {
        const RsString name(model->name());
        // The clump copies what it takes, so the model can go before anything is written.
        auto clump =
            std::make_unique<RwClumpSection>(model->nodes(), model->meshes(), model->atomicPairs());
        model.reset();
        const RsString path = outputPathFor(outputDirectory, name);
        RsFileOutStream output(path.text(), RsFileStream::binary);
        clump->write(output);
        output.close();
        clump.reset();
        if (written) {
            written(path);
        }
    }
}
