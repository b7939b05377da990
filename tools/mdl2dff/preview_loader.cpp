#include "tools/mdl2dff/preview_loader.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "core/messages.h"
#include "core/rs_failure.h"
#include "pictures/preview_module.h"
#include "stream/replacing_file_out_stream.h"
#include "tools/mdl2dff/mdl2dff_messages.h"

namespace {

std::string& chosenModule() {
    static std::string path;
    return path;
}

// The module's place from the program's: PREFIX/bin/mdl2dff loads
// PREFIX/<VORLEN_PREVIEW_MODULE>, in a build as in the package.
std::string moduleBesideProgram() {
    std::vector<char> program(4096);
    const ssize_t length = readlink("/proc/self/exe", program.data(), program.size());
    if (length <= 0 || static_cast<size_t>(length) >= program.size()) {
        return VORLEN_PREVIEW_MODULE_FROM_BIN;  // relative to the current folder, as a last try
    }
    std::string path(program.data(), static_cast<size_t>(length));
    path.resize(path.rfind('/') + 1);
    return path + VORLEN_PREVIEW_MODULE_FROM_BIN;
}

}  // namespace

struct PreviewLoader::Module {
    const preview_module::Calls* calls = nullptr;
    void* preview = nullptr;
};

bool PreviewLoader::built() {
    return true;
}

void PreviewLoader::useModule(const std::string& path) {
    chosenModule() = path;
}

PreviewLoader::PreviewLoader() = default;

PreviewLoader::~PreviewLoader() {
    if (module != nullptr) {
        module->calls->destroy(module->preview);
        delete module;
    }
}

bool PreviewLoader::load(std::string& problem) {
    if (module != nullptr) {
        return true;
    }
    const std::string path = chosenModule().empty() ? moduleBesideProgram() : chosenModule();
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        problem = formatMessage(msg::mdl2dff::kPreviewModuleMissing,
                                reason != nullptr ? reason : path.c_str())
                      .text();
        return false;
    }
    auto entry = reinterpret_cast<preview_module::Entry>(dlsym(library, preview_module::kEntry));
    const preview_module::Calls* calls = entry != nullptr ? entry() : nullptr;
    if (calls == nullptr || calls->version != preview_module::kVersion) {
        dlclose(library);
        problem = formatMessage(msg::mdl2dff::kNotPreviewModule, path.c_str()).text();
        return false;
    }
    void* preview = calls->create();
    if (preview == nullptr) {
        throw std::bad_alloc();
    }
    module = new Module{calls, preview};
    return true;
}

RsString PreviewLoader::write(const RsString& modelPath) {
    if (module == nullptr) {
        throwMessage(msg::kUnexpectedError);
    }
    const unsigned char* png = nullptr;
    uint64_t size = 0;
    const char* text = nullptr;
    const char* cause = nullptr;
    switch (module->calls->draw(module->preview, modelPath.text(), &png, &size, &text, &cause)) {
        case preview_module::kDrawn: {
            // The file is the program's own, written and cleaned up as its others are.
            const RsString path(text);
            RsReplacingFileOutStream file(path.text());
            while (size > 0) {
                const auto chunk = static_cast<uint32_t>(std::min<uint64_t>(size, 1u << 30));
                file.write(png, chunk);
                png += chunk;
                size -= chunk;
            }
            file.commit();
            return path;
        }
        case preview_module::kMessage:
            throw RsString(text);
        case preview_module::kFailure:
            throw RsFailure(RsString(text), RsString(cause));
        case preview_module::kOutOfMemory:
            throw std::bad_alloc();
        default:
            throwMessage(msg::kUnexpectedError);
    }
}
