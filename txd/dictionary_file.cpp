#include "txd/dictionary_file.h"

#include "core/file_names.h"

RsString txdPathFor(const RsString& modelPath) {
    return besideModelPath(modelPath, "txd");
}

std::unique_ptr<RsReplacingFileOutStream> writeDictionaryFile(
    const RwTextureDictionarySection& dictionary, const char* path, RwVersion version) {
    auto file = std::make_unique<RsReplacingFileOutStream>(path);
    dictionary.write(*file, version);
    return file;
}

std::unique_ptr<RsReplacingFileOutStream> writeDictionaryBeside(
    RwClumpSection& clump, const RsString& modelPath, const DictionaryOptions& options,
    RsString& path, std::vector<std::string>& warnings) {
    path = txdPathFor(modelPath);
    const RwTextureDictionarySection dictionary =
        buildDictionary(clumpTextureNames(clump), options.pictures, options.settings, warnings);
    return writeDictionaryFile(dictionary, path.text(), options.version);
}
