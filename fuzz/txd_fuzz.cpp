// Arbitrary bytes read as a texture dictionary the ways the programs read one: by the sizes
// of its levels (dffinfo), and whole, every level of every texture decoded (dffrender,
// dff2gltf), then checked and written again, whose size must be what the writer says. A
// dictionary that lies about its sizes must fail or be read as far as it goes, without a
// crash and without memory beyond a few times its size.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/rs_string.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_support.h"
#include "rw/section_in_stream.h"
#include "txd/dictionary_check.h"
#include "txd/texture_dictionary_section.h"
#include "txd/texture_pixels.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BufferStream buffer;
    if (!loadInput(data, size, buffer)) {
        return 0;
    }
    for (bool countsOnly : {true, false}) {
        buffer.seek(0);
        RwSectionInStream in(buffer);
        in.countsOnly = countsOnly;
        RwTextureDictionarySection dictionary;
        try {
            dictionary.read(in);
        } catch (const RsString&) {
            continue;
        }
        std::vector<RwFinding> findings;
        checkDictionary(dictionary, findings);
        if (countsOnly) {
            continue;
        }
        for (const RwTextureNativeSection& texture : dictionary.textures) {
            for (uint32_t level = 0; level < texture.record.levelCount; ++level) {
                try {
                    decodeTextureLevel(texture, level);
                } catch (const RsString&) {
                    break;
                }
            }
        }
        try {
            CountingOutStream written;
            dictionary.write(written, RwVersion::ofStamp(dictionary.stamp));
            if (written.written != dictionary.totalSize()) {
                failFinding("txd", "the dictionary read back writes another size than it says");
            }
        } catch (const RsString&) {
            // More than 65535 textures, or past 2 GiB: refused before a byte goes out.
        }
    }
    return 0;
}
