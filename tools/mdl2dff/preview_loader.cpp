#include "tools/mdl2dff/preview_loader.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "core/messages.h"
#include "core/rs_failure.h"
#include "pictures/preview_module.h"
#include "stream/replacing_file_out_stream.h"
#include "tools/mdl2dff/mdl2dff_messages.h"
#ifdef _WIN32
#include "stream/file_system.h"
#endif

namespace {

std::string& chosenModule() {
    static std::string path;
    return path;
}

// The platform's loading of the module: its place from the program's, PREFIX/bin/mdl2dff
// loading PREFIX/<VORLEN_PREVIEW_MODULE_FROM_BIN> in a build as in an installation; opening
// it (null, with the reason in `problem`); its entry point; closing it.
#ifdef _WIN32

using Library = HMODULE;

std::string moduleBesideProgram() {
    std::vector<wchar_t> program(MAX_PATH);
    DWORD length = 0;
    while ((length = GetModuleFileNameW(nullptr, program.data(),
                                        static_cast<DWORD>(program.size()))) == program.size()) {
        program.resize(2 * program.size());
    }
    std::wstring path(program.data(), length);
    path.resize(path.find_last_of(L"\\/") + 1);
    return fileSystem::narrowed(path.c_str(), static_cast<int>(path.size())) +
           VORLEN_PREVIEW_MODULE_FROM_BIN;
}

// The module's own DLLs are looked for beside it and among the system's, never in the
// current folder or along PATH, where anyone may have left a DLL of the same name.
Library openLibrary(const std::string& path, std::string& problem) {
    const HMODULE library =
        LoadLibraryExW(fileSystem::widened(path.c_str()).c_str(), nullptr,
                       LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (library == nullptr) {
        problem = path + ": " + fileSystem::systemErrorText(GetLastError());
    }
    return library;
}

preview_module::Entry entryOf(Library library) {
    return reinterpret_cast<preview_module::Entry>(
        reinterpret_cast<void (*)()>(GetProcAddress(library, preview_module::kEntry)));
}

void closeLibrary(Library library) {
    FreeLibrary(library);
}

#else

using Library = void*;

// The module's place from the program's: PREFIX/bin/mdl2dff loads
// PREFIX/<VORLEN_PREVIEW_MODULE>, in a build as in the package.
std::string moduleBesideProgram() {
    std::vector<char> program(4096);
    const ssize_t length = readlink("/proc/self/exe", program.data(), program.size());
    // readlink cuts a long path without an error and adds no terminator, so a result that fills
    // all 4096 bytes may be incomplete and is refused.
    if (length <= 0 || static_cast<size_t>(length) >= program.size()) {
        return VORLEN_PREVIEW_MODULE_FROM_BIN;  // relative to the current folder, as a last try
    }
    std::string path(program.data(), static_cast<size_t>(length));
    // Keeps the slash: "/opt/bin/mdl2dff" becomes "/opt/bin/".
    path.resize(path.rfind('/') + 1);
    return path + VORLEN_PREVIEW_MODULE_FROM_BIN;
}

Library openLibrary(const std::string& path, std::string& problem) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        problem = reason != nullptr ? reason : path;
    }
    return library;
}

preview_module::Entry entryOf(Library library) {
    return reinterpret_cast<preview_module::Entry>(dlsym(library, preview_module::kEntry));
}

void closeLibrary(Library library) {
    dlclose(library);
}

#endif

// A call's failure thrown again in the program as it was thrown in the module.
[[noreturn]] void rethrow(int32_t outcome, const char* text, const char* cause) {
    switch (outcome) {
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
    std::string reason;
    const Library library = openLibrary(path, reason);
    if (library == nullptr) {
        problem = formatMessage(msg::mdl2dff::kPreviewModuleMissing, reason.c_str()).text();
        return false;
    }
    const preview_module::Entry entry = entryOf(library);
    const preview_module::Calls* calls = entry != nullptr ? entry() : nullptr;
    if (calls == nullptr || calls->version != preview_module::kVersion) {
        closeLibrary(library);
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

void PreviewLoader::useTextures(const std::string& folder) {
    if (module == nullptr) {
        throwMessage(msg::kUnexpectedError);
    }
    const char* text = nullptr;
    const char* cause = nullptr;
    const int32_t outcome =
        module->calls->useTextures(module->preview, folder.c_str(), &text, &cause);
    if (outcome != preview_module::kDone) {
        rethrow(outcome, text, cause);
    }
}

RsString PreviewLoader::write(const RsString& modelPath) {
    if (module == nullptr) {
        throwMessage(msg::kUnexpectedError);
    }
    const unsigned char* png = nullptr;
    uint64_t size = 0;
    const char* text = nullptr;
    const char* cause = nullptr;
    const int32_t outcome =
        module->calls->draw(module->preview, modelPath.text(), &png, &size, &text, &cause);
    if (outcome != preview_module::kDone) {
        rethrow(outcome, text, cause);
    }
    // The file is the program's own, written and cleaned up as its others are.
    const RsString path(text);
    RsReplacingFileOutStream file(path.text());
    file.writeLarge(png, size);
    file.commit();
    return path;
}
