#include "tests/tools/dffinfo/dffinfo_support.h"

#include <sstream>

#include "tools/dffinfo/dffinfo.h"
#include "tools/dffinfo/dffinfo_report.h"

std::unique_ptr<BufferStream> bufferOf(const Bytes& bytes) {
    auto buffer = std::make_unique<BufferStream>(static_cast<uint32_t>(bytes.size()));
    if (!bytes.empty()) {
        buffer->write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    buffer->seek(0);
    return buffer;
}

DffDescription inspectBytes(const Bytes& bytes, RwSectionVisitor* tree) {
    return inspectDff(*bufferOf(bytes), tree);
}

namespace {

std::string reportOf(DffReport& report, const std::ostringstream& out, const Bytes& bytes,
                     const std::string& name, bool check) {
    const std::unique_ptr<BufferStream> buffer = bufferOf(bytes);
    report.beginFile(name, readFileHead(*buffer));
    report.endFile(inspectDff(*buffer, &report, check));
    report.finish();
    return out.str();
}

}  // namespace

std::string textReport(const Bytes& bytes, const std::string& name, bool check) {
    std::ostringstream out;
    return reportOf(*makeTextReport(out), out, bytes, name, check);
}

std::string jsonReport(const Bytes& bytes, const std::string& name, bool findings, bool check) {
    std::ostringstream out;
    return reportOf(*makeJsonReport(out, findings), out, bytes, name, check);
}

CommandOutcome runTool(const std::vector<std::string>& arguments) {
    return runCaptured(runDffinfo, arguments);
}
