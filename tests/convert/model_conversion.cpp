#include "tests/convert/model_conversion.h"

#include <string>
#include <vector>

#include "convert/extraction.h"
#include "tests/rw/section_bytes.h"

std::optional<std::vector<FileOfTheRun>> filesOfTheRun(const Bytes& file, const std::string& folder,
                                                       Checksum checksum) {
    std::vector<std::string> paths;
    ExtractionOptions options;
    options.checksum = checksum;
    options.written = [&](const WrittenFile& written) { paths.push_back(written.path.text()); };
    try {
        RsMemoryInStream in(file);
        extractModels(in, folder.c_str(), options);
    } catch (const RsString&) {
        return std::nullopt;
    }
    std::vector<FileOfTheRun> files;
    for (const std::string& path : paths) {
        // Cuts the folder and one separator: with folder "out", "out/body.dff" loses four
        // characters and leaves "body.dff". The folder must therefore come without a trailing
        // slash.
        files.push_back({path.substr(folder.size() + 1), readFile(path)});
    }
    return files;
}

Bytes identityFrameListContent() {
    // clang-format off
    return cat({
        header(1, 60), u32s({1}),           // one frame record
        f32s({1, 0, 0, 0, 1, 0, 0, 0, 1}),  // identity rotation
        f32s({0, 0, 0}),                    // at the origin
        u32s({0xFFFFFFFF, 3}),              // a root; flags 3 and 0, as every converted frame
        header(3, 0),                       // no name, no bone
    });
    // clang-format on
}

Bytes convertedByTheRun(const fixture::Model& model, RwVersion version) {
    TempDir dir;
    writeFile(dir.file("in.mdl"), fixture::buildModelFile(model).compressed());
    std::vector<std::string> files;
    ExtractionOptions options;
    options.version = version;
    options.written = [&](const WrittenFile& file) { files.push_back(file.path.text()); };
    extractModels(dir.file("in.mdl").c_str(), dir.path().c_str(), options);
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? Bytes{} : readFile(files[0]);
}
