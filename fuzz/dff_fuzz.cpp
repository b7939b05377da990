// Arbitrary bytes read as a clump through the same path as dffinfo: the section tree walk,
// the section readers in both material effects layouts, both reports, and writing back what
// was read, whose size must be what the writer said it would be.
#include <cstddef>
#include <cstdint>

#include "core/rs_string.h"
#include "stream/buffer_stream.h"
#include "tools/dffinfo_inspect.h"
#include "tools/dffinfo_print.h"

namespace {

// Counts what is written and keeps nothing.
class CountingOutStream : public RsOutStream {
  public:
    void write(const void*, uint32_t count) override { written += count; }
    uint64_t written = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > UINT32_MAX) {
        return 0;
    }
    BufferStream buffer(static_cast<uint32_t>(size));
    if (size != 0) {
        buffer.write(data, static_cast<uint32_t>(size));
    }
    for (bool fullMaterialEffects : {true, false}) {
        DffInspection inspection = inspectDff(buffer, fullMaterialEffects);
        formatText(inspection, "fuzz.dff");
        formatJson(inspection, "fuzz.dff");
        if (!inspection.read) {
            continue;
        }
        try {
            CountingOutStream out;
            const int32_t expected = inspection.clump.getSize();
            inspection.clump.write(out);
            if (out.written != static_cast<uint64_t>(expected)) {
                __builtin_trap();
            }
        } catch (const RsString&) {
            // Sections too large to write are refused before anything is written.
        }
    }
    return 0;
}
