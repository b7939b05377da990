/*
 * Builds model files whose counts, links or declared sizes stand for much more than the bytes
 * present. The compressed one is put together by hand; the others start from a well-formed file of
 * buildModelFile and then have one record named over and over, or a count overstated.
 * repeatFirstMesh does the relinking of meshes, while ModelFile::relist repeats whole models.
 */
#include "tests/support/hostile_models.h"

#include <cstring>
#include <stdexcept>

namespace fixture::hostile {

namespace {

void putU32(Bytes& bytes, size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

}  // namespace

Bytes unfilledDeclaredSize(uint32_t declaredSize) {
    Bytes file(8);
    putU32(file, 0, compressedSignature);
    putU32(file, 4, declaredSize);
    const Bytes zlib = {
        0x78, 0x9C,             // zlib header: deflate, default level
        0x03, 0x00,             // final fixed-code block holding only its end-of-block code
        0x00, 0x00, 0x00, 0x01  // Adler-32 of no bytes, most significant byte first
    };
    file.insert(file.end(), zlib.begin(), zlib.end());
    return file;
}

ModelFile lyingTriangleCount(uint32_t triangles, uint32_t links) {
    Mesh mesh = triangleMesh(format::bare);
    // The header takes this total in place of the split's real 3 indices. The product is 32 bits
    // wide: 268435455 triangles give 805306365, and it wraps above 1431655765 triangles.
    mesh.indexTotal = 3 * triangles;
    ModelFile file = buildModelFile(singleMeshModel(mesh, "liar"));
    if (links > 1) {
        repeatFirstMesh(file, links);
    }
    return file;
}

ModelFile repeatedMeshLinks(uint32_t bytes) {
    Mesh mesh = triangleMesh(format::bare);
    // A bare vertex takes 24 bytes, so 2400 bytes give 1200 / 24 = 50 vertices.
    const uint32_t vertexCount = bytes / 2 / vertexRecordSize(format::bare);
    mesh.vertices.clear();
    for (uint32_t i = 0; i < vertexCount; ++i) {
        mesh.vertices.push_back(sampleVertex(i));
    }
    ModelFile file = buildModelFile(singleMeshModel(mesh, "links"));
    // The sizes are unsigned, so without this test a file already larger than `bytes` would ask
    // for a huge number of links.
    if (file.size() < bytes) {
        repeatFirstMesh(file, (bytes - file.size()) / MeshLinkField::size);
    }
    return file;
}

ModelFile repeatedModelOffsets(uint32_t bytes) {
    ModelFile file = buildModelFile(singleMeshModel(gridMesh(format::uv1, 63, 63), "again"));
    file.relist(std::vector<uint32_t>(bytes / ListEntryField::size, 0));
    return file;
}

void repeatFirstMesh(ModelFile& file, uint32_t count) {
    const ModelLayout& model = file.models.at(0);
    const MeshLayout& mesh = model.meshes.at(0);
    if (count == 0) {
        throw std::invalid_argument("a mesh list of no links is the model without meshes");
    }
    // The node is read from the link that is about to drop out of the list, so the new links hang
    // the mesh on the same node.
    const uint32_t node = file.u32(mesh.link + MeshLinkField::node);
    const uint32_t end = model.header + ModelHeaderField::meshListHead;
    const uint32_t first = file.size();
    Bytes links(static_cast<size_t>(count) * MeshLinkField::size, filler);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = static_cast<size_t>(i) * MeshLinkField::size;
        // The last link leads back to the list head in the model header, which is how a reader
        // knows the end.
        putU32(links, at + MeshLinkField::next,
               i + 1 < count ? first + (i + 1) * MeshLinkField::size : end);
        putU32(links, at + MeshLinkField::node, node);
        putU32(links, at + MeshLinkField::meshHeader, mesh.header);
    }
    file.append(links);
    file.setU32(end, first);
}

}  // namespace fixture::hostile
