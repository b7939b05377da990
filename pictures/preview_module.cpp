// The picture module's side of preview_module.h: ModelPreview behind the table of C calls.
#include "pictures/preview_module.h"

#include <new>
#include <string>
#include <vector>

#include "core/rs_failure.h"
#include "core/rs_string.h"
#include "pictures/model_preview.h"

namespace {

struct Preview {
    ModelPreview pictures;
    std::vector<unsigned char> png;
    std::string text;
    std::string cause;
};

std::string textOf(const RsString& message) {
    return message.isEmpty() ? std::string() : std::string(message.text());
}

void* create() {
    return new (std::nothrow) Preview();
}

void destroy(void* preview) {
    delete static_cast<Preview*>(preview);
}

// What `call` did, its failure's texts kept in the preview.
template <typename Call>
preview_module::Outcome doOrSay(Preview& preview, const Call& call) {
    try {
        call();
        return preview_module::kDone;
    } catch (const RsFailure& failure) {
        preview.text = textOf(failure);
        preview.cause = textOf(failure.cause());
        return preview_module::kFailure;
    } catch (const RsString& message) {
        preview.text = textOf(message);
        return preview_module::kMessage;
    } catch (const std::bad_alloc&) {
        return preview_module::kOutOfMemory;
    } catch (...) {
        return preview_module::kUnexpected;
    }
}

// Nothing may leave a C call: a text that finds no memory is the lack of memory it is.
template <typename Call>
preview_module::Outcome outcomeOf(Preview& preview, const char** text, const char** cause,
                                  const Call& call) {
    preview.png.clear();
    preview.text.clear();
    preview.cause.clear();
    preview_module::Outcome outcome;
    try {
        outcome = doOrSay(preview, call);
    } catch (...) {
        preview.text.clear();
        preview.cause.clear();
        outcome = preview_module::kOutOfMemory;
    }
    *text = preview.text.c_str();
    *cause = preview.cause.c_str();
    return outcome;
}

int32_t useTextures(void* handle, const char* folder, const char** text, const char** cause) {
    auto* preview = static_cast<Preview*>(handle);
    return outcomeOf(*preview, text, cause, [&] { preview->pictures.useTextures(folder); });
}

int32_t draw(void* handle, const char* modelPath, const unsigned char** png, uint64_t* size,
             const char** text, const char** cause) {
    auto* preview = static_cast<Preview*>(handle);
    const preview_module::Outcome outcome = outcomeOf(*preview, text, cause, [&] {
        preview->text = textOf(preview->pictures.draw(RsString(modelPath), preview->png));
    });
    *png = preview->png.data();
    *size = preview->png.size();
    return outcome;
}

}  // namespace

// The one name the module shows.
#ifdef _WIN32
#define VORLEN_MODULE_EXPORT __declspec(dllexport)
#else
#define VORLEN_MODULE_EXPORT __attribute__((visibility("default")))
#endif

extern "C" VORLEN_MODULE_EXPORT const preview_module::Calls* vorlenPreviewModule() {
    static const preview_module::Calls calls = {preview_module::kVersion, create, destroy,
                                                useTextures, draw};
    return &calls;
}
