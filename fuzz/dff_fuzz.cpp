// Arbitrary bytes read as a clump through the same path as dffinfo: the first-header test,
// the section tree walk, the section readers in both material effects layouts, with their
// arrays and only counting them, the checks, both reports, and then the whole clump read back and
// written again, whose size must be what the writer said it would be.
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>

#include "core/rs_string.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_support.h"
#include "rw/clump_reading.h"
#include "tools/dffinfo/dffinfo_inspect.h"
#include "tools/dffinfo/dffinfo_report.h"

namespace {

// A stream buffer that takes everything and keeps nothing.
class Discard final : public std::streambuf {
  protected:
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

void report(DffReport& report, BufferStream& buffer, bool check, bool fullMaterialEffects) {
    const DffFileHead head = readFileHead(buffer);
    if (!isRenderWareStream(head)) {
        report.failedFile("fuzz.dff", "not a RenderWare stream", "");
        return;
    }
    report.beginFile("fuzz.dff", head);
    report.endFile(inspectDff(buffer, &report, check, fullMaterialEffects));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BufferStream buffer;
    if (!loadInput(data, size, buffer)) {
        return 0;
    }
    Discard discard;
    std::ostream out(&discard);
    for (bool fullMaterialEffects : {true, false}) {
        // Checked, and only counted as the plain reports read a file.
        for (bool json : {false, true}) {
            const auto printer = json ? makeJsonReport(out, true) : makeTextReport(out);
            report(*printer, buffer, json, fullMaterialEffects);
            printer->finish();
        }
        try {
            buffer.seek(0);
            RwSectionInStream in(buffer, fullMaterialEffects);
            RwClumpSection clump;
            uint32_t cameras = 0;
            readClump(in, clump, cameras);
            CountingOutStream written;
            const int32_t expected = clump.getSize();
            clump.write(written);
            if (written.written != static_cast<uint64_t>(expected)) {
                __builtin_trap();
            }
        } catch (const RsString&) {
            // Files that do not read, and sections too large to write, which are refused
            // before anything is written.
        }
    }
    return 0;
}
