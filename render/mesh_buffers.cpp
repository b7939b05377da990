#include "render/mesh_buffers.h"

namespace {

template <typename T>
void fill(GLuint name, const std::vector<T>& data) {
    // An empty array leaves its name without storage; for normals, bind makes the same test.
    if (!data.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, name);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.data(),
                     GL_STATIC_DRAW);
    }
}

}  // namespace

MeshBuffers::MeshBuffers(const std::vector<SceneMesh>& meshes) : names(4 * meshes.size()) {
    if (names.empty()) {
        return;
    }
    glGenBuffers(static_cast<GLsizei>(names.size()), names.data());
    for (size_t m = 0; m < meshes.size(); ++m) {
        fill(names[4 * m], meshes[m].positions);
        fill(names[4 * m + 1], meshes[m].normals);
        fill(names[4 * m + 2], meshes[m].colours);
        fill(names[4 * m + 3], meshes[m].texCoords);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

MeshBuffers::~MeshBuffers() {
    if (!names.empty()) {
        glDeleteBuffers(static_cast<GLsizei>(names.size()), names.data());
    }
}

void MeshBuffers::bind(uint32_t mesh, const SceneMesh& scene) const {
    glBindBuffer(GL_ARRAY_BUFFER, names[4 * mesh]);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(kPosition);
    if (!scene.normals.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, names[4 * mesh + 1]);
        glVertexAttribPointer(kNormal, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(kNormal);
    } else {
        glDisableVertexAttribArray(kNormal);
        glVertexAttrib3f(kNormal, 0.0f, 0.0f, 0.0f);
    }
    glBindBuffer(GL_ARRAY_BUFFER, names[4 * mesh + 2]);
    glVertexAttribPointer(kColour, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, nullptr);
    glEnableVertexAttribArray(kColour);
    if (!scene.texCoords.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, names[4 * mesh + 3]);
        glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        glEnableVertexAttribArray(kTexCoord);
    } else {
        glDisableVertexAttribArray(kTexCoord);
        glVertexAttrib2f(kTexCoord, 0.0f, 0.0f);
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}
