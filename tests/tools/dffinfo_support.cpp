/*
 * Builds the sample clump and the in-memory streams behind the tests, and runs the program with
 * captured output. Bytes become a BufferStream, which is inspected directly or under a report that
 * prints into a string stream. runTool instead passes an argument vector and two string streams to
 * runDffInfo.
 */
#include "tests/tools/dffinfo_support.h"

#include <sstream>

#include "tools/dffinfo.h"
#include "tools/dffinfo_report.h"

RwClumpSection smallClump() {
    RwClumpSection clump;
    // The member frames holds the records with the parents, and frameList itself the extension of
    // each frame; both get two entries, so that index 1 means the same frame in both.
    clump.frameList.frames.allocate(2, nullptr);
    clump.frameList.frames.at(1).parent = 0;
    clump.frameList.allocate(2, nullptr);
    clump.frameList.at(0).name.emplace("root");
    const StaticVector<unsigned int, 3> bones[1] = {{{0, 0, 0}}};
    clump.frameList.at(0).animation.emplace(0, DataArray<StaticVector<unsigned int, 3>>(1, bones));
    clump.frameList.at(1).name.emplace("arm\x01\xE9");

    clump.geometryList.allocate(1, nullptr);
    RwGeometrySection& geometry = clump.geometryList.at(0);
    geometry.positions.allocate(3, nullptr);
    geometry.uvMap1.allocate(3, nullptr);
    geometry.triangles.allocate(1, nullptr);
    geometry.triangles.at(0) = MeshFace{1, 0, 0, 2};
    geometry.boundingSphere = {0, 1, 0, 2.5f};
    geometry.materialList.allocate(1, nullptr);
    geometry.materialList.at(0).colour = ColorRGBA{255, 128, 0, 255};
    geometry.materialList.at(0).texture.emplace("skin\"1");
    geometry.materialList.instances.allocate(1, nullptr);
    // In a RenderWare material list, -1 marks a slot whose material is stored in the list itself,
    // not one that repeats an earlier material.
    geometry.materialList.instances.at(0) = -1;
    geometry.binMesh.allocate(1, nullptr);
    const unsigned int indices[3] = {0, 1, 2};
    geometry.binMesh.at(0).allocate(3, indices);

    clump.atomics.allocate(1, nullptr);
    clump.atomics.at(0).frameIndex() = 1;
    return clump;
}

std::unique_ptr<BufferStream> bufferOf(const Bytes& bytes) {
    auto buffer = std::make_unique<BufferStream>(static_cast<uint32_t>(bytes.size()));
    if (!bytes.empty()) {
        buffer->write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    }
    buffer->seek(0);
    return buffer;
}

DffDescription inspectBytes(const Bytes& bytes, DffTreeVisitor* tree) {
    // The temporary buffer lasts until inspectDff has returned, and is gone when the caller gets
    // the description.
    return inspectDff(*bufferOf(bytes), tree);
}

namespace {

std::string reportOf(DffReport& report, const std::ostringstream& out, const Bytes& bytes,
                     const std::string& name) {
    const std::unique_ptr<BufferStream> buffer = bufferOf(bytes);
    report.beginFile(name, readFileHead(*buffer));
    report.endFile(inspectDff(*buffer, &report));
    report.finish();
    return out.str();
}

}  // namespace

std::string textReport(const Bytes& bytes, const std::string& name) {
    std::ostringstream out;
    return reportOf(*makeTextReport(out), out, bytes, name);
}

std::string jsonReport(const Bytes& bytes, const std::string& name, bool findings) {
    std::ostringstream out;
    return reportOf(*makeJsonReport(out, findings), out, bytes, name);
}

ToolRun runTool(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "dffinfo");
    std::vector<const char*> argv;
    for (const std::string& argument : arguments) {
        // The pointers lead into the strings of arguments, which must not change until runDffInfo
        // returns; so the program name goes in first.
        argv.push_back(argument.c_str());
    }
    std::ostringstream out;
    std::ostringstream err;
    const int status = runDffInfo(static_cast<int>(argv.size()), argv.data(), out, err);
    return {status, out.str(), err.str()};
}
